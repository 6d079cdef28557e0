// Writing a file so that it is either wholly the new bytes or left as it was: the bytes go
// to a new temporary file beside the target, are flushed to the disk, and the temporary
// then takes the target's name in one rename.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plexidune::word {

struct SaveFailure {
  enum class Kind {
    BadName,           // empty name, a folder, a missing folder, a name the system refuses
    PermissionDenied,  // the system refused the user
    SystemError,       // disk full, I/O error and the like
  };
  Kind kind;
  std::string reason;  // plain words, e.g. `the folder "/x" does not exist`
};

// What a host that saves many documents at once (the converter's batch) may take over of the
// waiting for the disk, so that it overlaps with other work. Unset, a save waits for all of it
// itself. Either way a save reports success only with the document whole under its name.
struct SaveWaits {
  // Called once the document's bytes are made, before the save writes them: from here on
  // the save only talks to the disk and waits for it.
  std::function<void()> writing;
  // Called instead of all the waiting once the temporary holds the whole document. When it
  // answers true the temporary belongs to the host, which promises to finish the save
  // (finishSaves) before it tells anyone the document is saved, and to report the save
  // failed if finishing it fails; the save returns at once. False: the save finishes itself.
  std::function<bool(const std::filesystem::path& temporary, const std::filesystem::path& target)>
      finishLater;
};
inline SaveWaits saveWaits;

// A save handed over by finishLater.
struct HandedOverSave {
  std::filesystem::path temporary;
  std::filesystem::path target;
};

#ifndef _WIN32  // only the POSIX save hands its waits over
// Finishes saves handed over by finishLater, many at once: makes every temporary's bytes
// durable (a disk that holds several of them is flushed once for all), gives each its
// document's name and flushes each folder once. A save that cannot be finished has its
// temporary removed; the result says why, for each save in order.
std::vector<std::optional<SaveFailure>> finishSaves(const std::vector<HandedOverSave>& saves);

// Makes a folder's entries durable: the names made or renamed in it outlive a power cut.
void flushFolder(const std::filesystem::path& folder);
#endif

// Writes `bytes` to `target` (an absolute path). On failure nothing is left behind: the
// temporary is removed, and a file already at `target` is untouched.
std::optional<SaveFailure> saveAtomically(const std::filesystem::path& target,
                                          std::span<const std::byte> bytes);

}  // namespace plexidune::word
