// A walked folder's entries, and what each is, for the walk: a folder to walk into (symbolic links
// to folders are not followed: a link back up would never end), a file to take (links to
// files are taken like files), or neither.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace plexidune::convert {

struct EntryKind {
  bool folder = false;
  bool file = false;
  std::string unreachable;  // not empty: the entry's name does not reach it, and this says why
};

EntryKind entryKind(const std::filesystem::directory_entry& entry);

// The entries of `folder`, in the order the system gives them; `ec` set when the folder
// cannot be read (or not to its end). On Windows read through the literal form of a long
// name, which the library's own listing cannot take.
std::vector<std::filesystem::directory_entry> folderEntries(const std::filesystem::path& folder,
                                                            std::error_code& ec);

}  // namespace plexidune::convert
