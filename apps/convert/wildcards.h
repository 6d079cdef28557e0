// Names with wildcards on the command line, as Windows programs take them: cmd hands `*.ppt`
// over as it is written, and the program expands it. Elsewhere the shell has expanded the
// names already, and a name is only itself.
#pragma once

#include <string>
#include <vector>

namespace plexidune::convert {

// The names `name` stands for: on Windows, when its last part holds * or ?, the entries of
// its folder that match, in the order of their names; a pattern that matches nothing stays
// as it is written, so that it fails by that name.
std::vector<std::string> expandWildcards(const std::string& name);

}  // namespace plexidune::convert
