// Expanding a name's last part with the system's own matching (FindFirstFileExW), which
// matches as every Windows program's does; the folder part is kept as written.
#include <windows.h>

#include <algorithm>

#include "convert/wildcards.h"
#include "platform/automation/text.h"

namespace plexidune::convert {

std::vector<std::string> expandWildcards(const std::string& name) {
  const std::u16string text = automation::pathUtf16(name);
  const std::wstring pattern(text.begin(), text.end());
  // A name in the literal form (\\?\) means each character as it is.
  if (pattern.rfind(L"\\\\?\\", 0) == 0) return {name};
  const std::size_t cut = pattern.find_last_of(L"\\/:");
  const std::size_t start = cut == std::wstring::npos ? 0 : cut + 1;
  if (pattern.find_first_of(L"*?", start) == std::wstring::npos) return {name};
  const std::wstring folder = pattern.substr(0, start);

  std::vector<std::wstring> found;
  WIN32_FIND_DATAW entry;
  HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring file = entry.cFileName;
      if (file != L"." && file != L"..") found.push_back(folder + file);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  if (found.empty()) return {name};
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (const auto& f : found)
    names.push_back(automation::pathBytes(std::u16string(f.begin(), f.end())));
  return names;
}

}  // namespace plexidune::convert
