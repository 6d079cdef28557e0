// Reading a presentation's bytes over Win32 calls: the file is opened for reading only and
// shared with every other program (another may hold it open, write it or rename it), and
// only a file on a disk is read, since a pipe or a device may never end.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/automation/system_message.h"
#include "platform/files/file_reading.h"

namespace plexidune::files {

namespace {

std::u16string systemText(DWORD error) {
  std::u16string out = automation::systemMessage(error);
  if (out.empty()) {
    const std::string n = std::to_string(error);
    out = u"system error " + std::u16string(n.begin(), n.end());
  }
  return out;
}

std::u16string reasonForError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
      return kNoSuchFile;
    case ERROR_ACCESS_DENIED:
      return u"you do not have permission to read the file.";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return u"another program holds the file open and lets no one read it.";
    default:
      return u"the file cannot be read (" + systemText(error) + u").";
  }
}

constexpr char16_t kNotAFile[] = u"it is not a file but a device or a pipe.";

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::u16string& fileName, ReadingFailure onFailure)
    : fileName_(fileName),
      fail_(onFailure),
      handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
  const auto* path = reinterpret_cast<const wchar_t*>(fileName.c_str());
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) fail(reasonForError(GetLastError()));
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) fail(u"it is a folder, not a file.");

  HANDLE file =
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail(reasonForError(GetLastError()));
  handle_ = reinterpret_cast<std::intptr_t>(file);
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    fail(kNotAFile);
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    fail(reasonForError(error));
  }
  size_ = static_cast<std::uint64_t>(size.QuadPart);
}

void ReadOnlyFile::fail(std::u16string_view reason) const {
  fail_(fileName_, reason);
  std::abort();  // the failure throws; it never comes back here
}

ReadOnlyFile::~ReadOnlyFile() {
  HANDLE file = reinterpret_cast<HANDLE>(handle_);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

std::size_t ReadOnlyFile::readAt(std::byte* into, std::size_t count, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < count) {
    OVERLAPPED at{};
    const std::uint64_t position = offset + done;
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    const std::size_t left = count - done;
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), into + done, chunk, &got, &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      fail(reasonForError(error));
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::tm localTimeNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &t);
  return local;
}

// Read with ReadFile: a view of a file another program shortens ends in an access fault.
const std::byte* ReadOnlyFile::map(std::size_t) { return nullptr; }
void ReadOnlyFile::checkMappedReading() {}

}  // namespace plexidune::files
