// A walked folder's entries, and what each is, for the walk: a symbolic link (which the walk
// follows only when asked), a folder to walk into, a file to take, or something else (a
// device, a pipe, a socket); or why the entry cannot be looked at.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace plexidune::convert {

struct EntryKind {
  bool link = false;    // a symbolic link (on Windows, a reparse point): folder and file unset
  bool folder = false;
  bool file = false;
  std::string unreachable;  // not empty: the entry cannot be looked at, and this says why
  // Set with `unreachable` where the system keeps a name that other systems made from the
  // file it names (Windows: CON.ppt, a?b.ppt): that name's fault, not the folder's.
  bool byName = false;
};

EntryKind entryKind(const std::filesystem::directory_entry& entry);

// The entries of `folder`, in the order the system gives them; `ec` set when the folder
// cannot be read (or not to its end). On Windows read through the literal form of a long
// name, which the library's own listing cannot take.
std::vector<std::filesystem::directory_entry> folderEntries(const std::filesystem::path& folder,
                                                            std::error_code& ec);

}  // namespace plexidune::convert
