// The names of a list (--files-from) as the systems that made it wrote them: one a line or
// NUL-separated, with Windows' line ends (CR LF) and byte-order marks, in UTF-8, UTF-16 or
// (on Windows) the system's code page, as `dir /s /b > list.txt` writes it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plexidune::convert {

struct ListedName {
  std::string name;   // the file name's bytes, as a name on the command line would be
  std::size_t line;   // its line (or, NUL-separated, its place) in the list, from 1
  std::string error;  // not empty: the name could not be read, and this says why
};

// The list's names in order, without empty lines, byte-order mark or line-end CR.
std::vector<ListedName> decodeNameList(const std::string& bytes);

// The system's code page for names that are not UTF-8, as the list's own bytes into a
// name; false when the bytes are not text of that code page. On Linux the bytes are the
// name already.
bool fromSystemCodePage(const std::string& bytes, std::string& name);
// The code page's name, for messages.
std::string systemCodePageName();

}  // namespace plexidune::convert
