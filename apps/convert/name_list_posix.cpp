// Names in a list on Linux: a file name is bytes, whatever its encoding, so the list's bytes
// are the name.
#include "convert/name_list.h"

namespace plexidune::convert {

bool fromSystemCodePage(const std::string& bytes, std::string& name) {
  name = bytes;
  return true;
}

std::string systemCodePageName() { return "bytes"; }

}  // namespace plexidune::convert
