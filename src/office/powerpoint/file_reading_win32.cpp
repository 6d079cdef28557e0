// Reading a presentation's bytes over Win32 calls: the file is opened for reading only and
// shared with every other program (another may hold it open, write it or rename it), and
// only a file on a disk is read, since a pipe or a device may never end.
#include <windows.h>

#include <string>

#include "office/powerpoint/file_reading.h"
#include "office/powerpoint/powerpoint_errors.h"

namespace plexidune::powerpoint {

namespace {

std::u16string systemText(DWORD error) {
  wchar_t* text = nullptr;
  DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string out;
  if (size && text) out.assign(text, text + size);
  if (text) LocalFree(text);
  while (!out.empty() &&
         (out.back() == u'\n' || out.back() == u'\r' || out.back() == u' ' || out.back() == u'.'))
    out.pop_back();
  if (out.empty())
    out = u"system error " + [&] {
      std::string n = std::to_string(error);
      return std::u16string(n.begin(), n.end());
    }();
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

struct Handle {
  HANDLE handle;
  ~Handle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

}  // namespace

std::vector<std::byte> readWholeFile(const std::u16string& fileName) {
  const auto* path = reinterpret_cast<const wchar_t*>(fileName.c_str());
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES)
    throw couldNotOpen(fileName, reasonForError(GetLastError()));
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    throw couldNotOpen(fileName, u"it is a folder, not a file.");

  Handle file{CreateFileW(path, GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE)
    throw couldNotOpen(fileName, reasonForError(GetLastError()));
  if (GetFileType(file.handle) != FILE_TYPE_DISK)
    throw couldNotOpen(fileName, u"it is not a file but a device or a pipe.");

  // The size only guides the first allocation; the loop reads whatever is really there.
  std::vector<std::byte> bytes;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.handle, &size) && size.QuadPart > 0 && size.QuadPart < (1LL << 31))
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  std::byte chunk[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.handle, chunk, sizeof chunk, &got, nullptr))
      throw couldNotOpen(fileName, reasonForError(GetLastError()));
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

std::tm localTimeNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &t);
  return local;
}

}  // namespace plexidune::powerpoint
