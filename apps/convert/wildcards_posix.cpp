// Names on Linux: the shell has expanded any pattern, so a name is itself.
#include "convert/wildcards.h"

namespace plexidune::convert {

std::vector<std::string> expandWildcards(const std::string& name) { return {name}; }

}  // namespace plexidune::convert
