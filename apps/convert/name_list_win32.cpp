// Names in a list on Windows that are not UTF-8: text of the system's ANSI code page, which
// cmd writes (`dir /s /b > list.txt`); a byte sequence the code page does not define fails.
#include <windows.h>

#include <string>

#include "convert/name_list.h"
#include "platform/automation/text.h"

namespace plexidune::convert {

bool fromSystemCodePage(const std::string& bytes, std::string& name) {
  if (bytes.empty()) {
    name.clear();
    return true;
  }
  const int given = static_cast<int>(bytes.size());
  const int size =
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), given, nullptr, 0);
  if (size <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), given, wide.data(), size) !=
      size)
    return false;
  name = automation::pathBytes(std::u16string(wide.begin(), wide.end()));
  return true;
}

std::string systemCodePageName() { return "code page " + std::to_string(GetACP()); }

}  // namespace plexidune::convert
