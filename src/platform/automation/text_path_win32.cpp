// File names on Windows: the system's paths are UTF-16 already, so the text passes as it is.
#include "platform/automation/text.h"

namespace plexidune::automation {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::filesystem::path toPath(std::u16string_view name) {
  return std::filesystem::path(std::wstring(name.begin(), name.end()));
}

std::u16string fromPath(const std::filesystem::path& path) {
  const std::wstring& native = path.native();
  return std::u16string(native.begin(), native.end());
}

}  // namespace plexidune::automation
