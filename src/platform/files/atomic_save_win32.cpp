// The atomic save over Win32 calls: CREATE_NEW for a temporary no one else holds, marked
// to go with its handle until it is whole, FlushFileBuffers before the rename so a crash
// cannot leave a renamed but empty file, and ReplaceFileW (keeping the replaced document's
// security descriptor and attributes) or, for a new document, MoveFileExW with write-through
// to give the temporary the target's name in one step; the temporary is deleted on every
// path that does not reach the rename, Ctrl+C and Ctrl+Break among them. A target another program
// holds open is reported as that, not as a folder that refuses writing.
#include <windows.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>

#include "platform/automation/system_message.h"
#include "platform/automation/text.h"
#include "platform/files/atomic_save.h"
#include "platform/files/save_seams.h"

namespace plexidune::word {

namespace fs = std::filesystem;
using automation::fromPath;
using automation::utf8;

namespace {

std::string quoted(const fs::path& path) { return "\"" + utf8(fromPath(path)) + "\""; }

std::string systemText(DWORD error) {
  const std::u16string text = automation::systemMessage(error);
  return text.empty() ? "system error " + std::to_string(error) : utf8(text);
}

SaveFailure failure(DWORD error, const std::string& what, const fs::path& folder) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return {SaveFailure::Kind::PermissionDenied,
              "permission to write in the folder " + quoted(folder) + " was denied"};
    case ERROR_WRITE_PROTECT:
      return {SaveFailure::Kind::PermissionDenied,
              "the folder " + quoted(folder) + " is on a read-only disk"};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {SaveFailure::Kind::SystemError, "the disk is full"};
    case ERROR_FILE_TOO_LARGE:
      return {SaveFailure::Kind::SystemError, "the file is larger than the system allows"};
    case ERROR_FILENAME_EXCED_RANGE:
      return {SaveFailure::Kind::BadName, "the file name is too long"};
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
      return {SaveFailure::Kind::BadName, "the folder " + quoted(folder) + " does not exist"};
    case ERROR_DIRECTORY:
      return {SaveFailure::Kind::BadName, "a part of the path is not a folder"};
    case ERROR_INVALID_NAME:
      return {SaveFailure::Kind::BadName, "the name is not one Windows allows"};
    default:
      return {SaveFailure::Kind::SystemError, what + " failed: " + systemText(error)};
  }
}

// A name beside the target that no other save is using: the process id and a per-process
// count tell concurrent saves apart, the random part guards against a stale leftover.
fs::path temporaryBeside(const fs::path& target) {
  static unsigned counter = 0;
  static std::mt19937_64 random{std::random_device{}()};
  wchar_t name[64];
  swprintf(name, 64, L".~save-%lu-%u-%08llx.tmp", GetCurrentProcessId(), counter++,
           static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
  return target.parent_path() / name;
}

// Marks an open file to be deleted when its handle closes, or takes the mark off again.
bool setDeleteOnClose(HANDLE file, bool deleted) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// The temporary between its handle's close and its new name, which the console's handler
// deletes if Ctrl+C, Ctrl+Break or a closing console comes first; the handler waits while
// a rename is under way, so it finds either the temporary or the document.
CRITICAL_SECTION renaming;
const wchar_t* pendingTemporary = nullptr;

BOOL WINAPI onConsoleEvent(DWORD) {
  EnterCriticalSection(&renaming);
  if (pendingTemporary) DeleteFileW(pendingTemporary);
  pendingTemporary = nullptr;
  LeaveCriticalSection(&renaming);
  return FALSE;  // the event goes on to end the program as it would have
}

class Interruptions {
 public:
  explicit Interruptions(const fs::path& temporary) {
    static const bool installed = [] {
      InitializeCriticalSection(&renaming);
      return SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
    }();
    (void)installed;
    EnterCriticalSection(&renaming);
    pendingTemporary = temporary.c_str();
  }
  ~Interruptions() {
    pendingTemporary = nullptr;
    LeaveCriticalSection(&renaming);
  }
  Interruptions(const Interruptions&) = delete;
  Interruptions& operator=(const Interruptions&) = delete;
};

// Only for the tests of an interrupted save: their seam holds the save, whole but not yet
// renamed, for that many milliseconds.
void pauseForTests() {
  const long ms = files::saveSeams.holdBeforeNamingMs.load();
  if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

// Whether a refused replacement of `target` is another program's doing: the system answers
// a rename over a file someone holds open without sharing its deletion as a denied access
// (or a sharing violation), the same answer a folder without write permission gives. A
// request to delete the file itself, sharing everything, tells the two apart.
bool heldOpenElsewhere(const fs::path& target, DWORD error) {
  if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION &&
      error != ERROR_LOCK_VIOLATION && error != ERROR_UNABLE_TO_REMOVE_REPLACED)
    return false;
  HANDLE probe =
      CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  const DWORD probeError = GetLastError();
  return probeError == ERROR_SHARING_VIOLATION || probeError == ERROR_LOCK_VIOLATION;
}

bool writeAll(HANDLE file, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes = bytes.subspan(written);
  }
  return true;
}

// Writes what `contents` makes; false, with the error set, when any of it could not be written.
bool writeAll(HANDLE file, const FileContents& contents) {
  bool written = true;
  DWORD error = 0;
  try {
    contents([&](std::span<const std::byte> bytes) {
      if (written && !writeAll(file, bytes)) {
        written = false;
        error = GetLastError();
      }
    });
  } catch (const std::bad_alloc&) {
    written = false;
    error = ERROR_NOT_ENOUGH_MEMORY;
  }
  SetLastError(error);
  return written;
}

}  // namespace

std::optional<SaveFailure> saveAtomically(const fs::path& target,
                                          std::span<const std::byte> bytes,
                                          const SaveWaits& waits) {
  return saveAtomically(
      target, [bytes](const auto& put) { put(bytes); }, waits);
}

std::optional<SaveFailure> saveAtomically(const fs::path& target, const FileContents& contents,
                                          const SaveWaits&) {
  if (target.empty() || !target.has_filename()) {
    DWORD attributes =
        target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return SaveFailure{SaveFailure::Kind::BadName, "it is a folder"};
    return SaveFailure{SaveFailure::Kind::BadName, "the path ends without a file name"};
  }
  const fs::path folder = target.parent_path();
  const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
  if (folderAttributes == INVALID_FILE_ATTRIBUTES)
    return SaveFailure{SaveFailure::Kind::BadName,
                       "the folder " + quoted(folder) + " does not exist"};
  if (!(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return SaveFailure{SaveFailure::Kind::BadName, quoted(folder) + " is not a folder"};
  const DWORD targetAttributes = GetFileAttributesW(target.c_str());
  if (targetAttributes != INVALID_FILE_ATTRIBUTES) {
    if (targetAttributes & FILE_ATTRIBUTE_DIRECTORY)
      return SaveFailure{SaveFailure::Kind::BadName, "it is a folder"};
    // Replacing by a move would get past the file's own read-only mark, which Word respects.
    if (targetAttributes & FILE_ATTRIBUTE_READONLY)
      return SaveFailure{SaveFailure::Kind::PermissionDenied, "the file is read-only"};
  }

  fs::path temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = temporaryBeside(target);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
        return failure(error, "creating the file", folder);
    }
  }
  if (file == INVALID_HANDLE_VALUE)
    return SaveFailure{SaveFailure::Kind::SystemError, "no temporary name was free"};

  auto abandon = [&](DWORD error, const char* what) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    DeleteFileW(temporary.c_str());
    return failure(error, what, folder);
  };
  // Until it is whole the temporary goes with its handle, however the program ends (Ctrl+C,
  // Ctrl+Break, a closed console, a kill): the system deletes it when the handle closes.
  const bool goesWithHandle = setDeleteOnClose(file, true);
  if (!writeAll(file, contents)) return abandon(GetLastError(), "writing");
  if (!FlushFileBuffers(file)) return abandon(GetLastError(), "flushing to disk");
  // The replaced document's own marks (hidden, system, archive, not indexed) carried over,
  // whatever the rename does with them.
  if (targetAttributes != INVALID_FILE_ATTRIBUTES) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes =
        targetAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
  }
  pauseForTests();
  // From here to its new name, the console's interruptions wait for the rename, and one that
  // comes first deletes the temporary.
  Interruptions interruptions(temporary);
  if (goesWithHandle && !setDeleteOnClose(file, false))
    return abandon(GetLastError(), "keeping the file");
  BOOL closed = CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
  if (!closed) return abandon(GetLastError(), "closing");
  // An existing document is replaced keeping its security descriptor and attributes, as
  // ReplaceFileW carries them over; a new one takes its name by a move.
  const bool replaced =
      targetAttributes != INVALID_FILE_ATTRIBUTES
          ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
          : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  if (!replaced) {
    const DWORD error = GetLastError();
    if (heldOpenElsewhere(target, error)) {
      DeleteFileW(temporary.c_str());
      return SaveFailure{SaveFailure::Kind::PermissionDenied,
                         "the file is open in another program"};
    }
    return abandon(error, "renaming");
  }
  return std::nullopt;
}

}  // namespace plexidune::word
