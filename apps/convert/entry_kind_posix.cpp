// A folder's entries on Linux, and their kinds from the directory entries' own status.
#include "convert/entry_kind.h"

namespace plexidune::convert {

EntryKind entryKind(const std::filesystem::directory_entry& entry) {
  std::error_code ec;
  const bool link = entry.is_symlink(ec);
  if (!link && entry.is_directory(ec)) return {true, false, {}};
  return {false, entry.is_regular_file(ec), {}};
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
