// File names on Linux: the system's paths are bytes, kept byte for byte (see pathUtf16).
#include "platform/automation/text.h"

namespace plexidune::automation {

std::filesystem::path toPath(std::u16string_view name) {
  return std::filesystem::path(pathBytes(name));
}

std::u16string fromPath(const std::filesystem::path& path) { return pathUtf16(path.native()); }

std::filesystem::path absolutePath(const std::filesystem::path& path, std::error_code& ec) {
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? absolute : absolute.lexically_normal();
}

}  // namespace plexidune::automation
