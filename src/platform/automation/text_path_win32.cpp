// File names on Windows: the system's paths are UTF-16 already, so the text passes as it is;
// made absolute by the system's own rules (GetFullPathNameW), which keep UNC names, with
// the literal \\?\ form wherever the plain form would name something else.
#include <windows.h>

#include <cwctype>
#include <string>

#include "platform/automation/text.h"

namespace plexidune::automation {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::filesystem::path toPath(std::u16string_view name) {
  return std::filesystem::path(std::wstring(name.begin(), name.end()));
}

std::u16string fromPath(const std::filesystem::path& path) {
  const std::wstring& native = path.native();
  return std::u16string(native.begin(), native.end());
}

namespace {

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Whether the system's plain form would not name the file `name` itself: a device name
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension) or a final dot or space, which
// the plain form drops.
bool needsLiteralForm(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  if (name.back() == L'.' || name.back() == L' ') return true;
  std::wstring base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (auto& c : base) c = static_cast<wchar_t>(std::towupper(c));
  if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL") return true;
  return base.size() == 4 && (startsWith(base, L"COM") || startsWith(base, L"LPT")) &&
         base[3] >= L'1' && base[3] <= L'9';
}

std::wstring fullPathName(const std::wstring& name, std::error_code& ec) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (size == 0) {
      ec.assign(static_cast<int>(GetLastError()), std::system_category());
      return name;
    }
    if (size < full.size()) {
      full.resize(size);
      return full;
    }
    full.resize(size);
  }
}

}  // namespace

std::filesystem::path absolutePath(const std::filesystem::path& path, std::error_code& ec) {
  ec.clear();
  const std::wstring& name = path.native();
  if (startsWith(name, L"\\\\?\\") || startsWith(name, L"\\\\.\\")) return path;
  // The last part is taken as it is: the system's rules would turn CON.ppt into the device.
  std::wstring file = path.filename().native();
  const bool literal = needsLiteralForm(file);
  std::wstring full;
  if (literal) {
    const std::filesystem::path folder = path.parent_path();
    full = fullPathName(folder.empty() ? L"." : folder.native(), ec);
    if (ec) return path;
    if (full.back() != L'\\') full += L'\\';
    full += file;
  } else {
    full = fullPathName(name, ec);
    if (ec) return path;
  }
  if (!literal && full.size() < MAX_PATH) return std::filesystem::path(full);
  if (startsWith(full, L"\\\\")) return std::filesystem::path(L"\\\\?\\UNC\\" + full.substr(2));
  return std::filesystem::path(L"\\\\?\\" + full);
}

}  // namespace plexidune::automation
