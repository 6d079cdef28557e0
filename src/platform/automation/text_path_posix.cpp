// File names on Linux: the system's paths are bytes, which the program keeps as UTF-8.
#include "platform/automation/text.h"

namespace plexidune::automation {

std::filesystem::path toPath(std::u16string_view name) { return std::filesystem::path(utf8(name)); }

std::u16string fromPath(const std::filesystem::path& path) { return utf16(path.native()); }

}  // namespace plexidune::automation
