// A folder's entries on Windows, listed by the system under the folder's literal name when
// it is long, and each entry's kind from the file's attributes under the name the system
// opens it by: through the plain form of its name, an entry named CON.ppt (made on another
// system) is the console device, and the library's status of it no file.
#include <windows.h>

#include "convert/entry_kind.h"
#include "platform/automation/system_message.h"
#include "platform/automation/text.h"

namespace plexidune::convert {

EntryKind entryKind(const std::filesystem::directory_entry& entry) {
  std::error_code ec;
  const std::filesystem::path path = automation::absolutePath(entry.path(), ec);
  const DWORD attributes = GetFileAttributesW((ec ? entry.path() : path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    const std::u16string why = automation::systemMessage(error);
    EntryKind kind;
    kind.unreachable =
        why.empty() ? "system error " + std::to_string(error) : automation::utf8(why);
    kind.byName = true;
    return kind;
  }
  EntryKind kind;
  kind.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (!kind.link) {
    kind.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    kind.file = !kind.folder && !(attributes & FILE_ATTRIBUTE_DEVICE);
  }
  return kind;
}

std::vector<std::filesystem::directory_entry> folderEntries(const std::filesystem::path& folder,
                                                            std::error_code& ec) {
  std::vector<std::filesystem::directory_entry> entries;
  const std::filesystem::path system = automation::absolutePath(folder, ec);
  if (ec) return entries;
  std::wstring pattern = system.native();
  if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    ec.assign(static_cast<int>(GetLastError()), std::system_category());
    return entries;
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    // The entry's own status is not used (entryKind asks the system): its failure, for a
    // name the library cannot stat, is no failure of the listing.
    std::error_code ignored;
    entries.emplace_back().assign(system / name, ignored);
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) ec.assign(static_cast<int>(error), std::system_category());
  return entries;
}

}  // namespace plexidune::convert
