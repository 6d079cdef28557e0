// A folder's entries on Linux, and their kinds from the directory entries' own status.
#include "convert/entry_kind.h"

namespace plexidune::convert {

EntryKind entryKind(const std::filesystem::directory_entry& entry) {
  EntryKind kind;
  std::error_code ec;
  kind.link = entry.is_symlink(ec);
  if (!ec && !kind.link) {
    const std::filesystem::file_status status = entry.status(ec);
    kind.folder = std::filesystem::is_directory(status);
    kind.file = std::filesystem::is_regular_file(status);
  }
  if (ec) kind.unreachable = ec.message();
  return kind;
}

std::vector<std::filesystem::directory_entry> folderEntries(const std::filesystem::path& folder,
                                                            std::error_code& ec) {
  std::vector<std::filesystem::directory_entry> entries;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return entries;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    entries.push_back(*it);
  }
  return entries;
}

}  // namespace plexidune::convert
