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

// A save handed over to its host (below): the document's whole bytes, in an open file that
// has no name yet, or, where the system cannot make such a file, in a named temporary beside
// the target.
struct HandedOverSave {
  std::filesystem::path temporary;  // empty for an unnamed file
  std::filesystem::path target;
  int file = -1;  // the unnamed file, open; whoever holds the save closes it
  // A named temporary's file, open and locked: the lock tells other processes the save is
  // alive. Whoever holds the save closes it once the save is finished or dropped.
  int held = -1;
};

// What a host that saves many documents at once (the converter's batch) may take over of the
// waiting for the disk, so that it overlaps with other work. The host hands it to the word
// processor when it registers it (registerWord), and each save is given it. Unset, a save
// waits for all of it itself. Either way a save reports success only with the document whole
// under its name.
struct SaveWaits {
  // Called instead of all the waiting once the document's bytes are whole. The host sees
  // the save as it is: on the POSIX systems an unnamed file, made without touching the
  // target's folder, so that many saves into one folder do not queue for it. When it
  // answers true the save belongs to the host, which has taken its own hold of the file
  // (the save closes its own), promises to finish the save (finishSaves) before it tells
  // anyone the document is saved, and to report the save failed if finishing it fails; the
  // save returns at once. False: the save finishes itself.
  std::function<bool(const HandedOverSave& save)> finishLater;
};

#ifndef _WIN32  // only the POSIX save hands its waits over
// Finishes saves handed over by finishLater, many at once: makes every document's bytes
// durable (a disk that holds several of them is flushed once for all), gives each its
// document's name and makes the names durable, each folder flushed once. A save that cannot
// be finished leaves nothing behind; the result says why, for each save in order. The
// unnamed files are closed.
std::vector<std::optional<SaveFailure>> finishSaves(const std::vector<HandedOverSave>& saves);

// Makes a folder's entries durable: the names made or renamed in it outlive a power cut.
void flushFolder(const std::filesystem::path& folder);
#endif

// Writes `bytes` to `target` (an absolute path), leaving the waits for the disk to the
// host where `waits` says so. On failure nothing is left behind: the temporary is removed,
// and a file already at `target` is untouched.
std::optional<SaveFailure> saveAtomically(const std::filesystem::path& target,
                                          std::span<const std::byte> bytes,
                                          const SaveWaits& waits = {});

// A file's bytes as they are made, handed to `put` front to back, so that a large file is
// written without ever being held whole.
using FileContents =
    std::function<void(const std::function<void(std::span<const std::byte>)>& put)>;
// The same save, of the bytes `contents` makes.
std::optional<SaveFailure> saveAtomically(const std::filesystem::path& target,
                                          const FileContents& contents,
                                          const SaveWaits& waits = {});

}  // namespace plexidune::word
