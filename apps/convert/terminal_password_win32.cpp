// Asking for a password on the console, with its echo off for the answer.
#include <windows.h>

#include <string>

#include "convert/passwords.h"
#include "platform/automation/text.h"

namespace plexidune::convert {

std::optional<std::string> askOnTerminal(const std::string& shown) {
  HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  std::optional<std::string> answer;
  DWORD mode = 0;
  if (input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
      GetConsoleMode(input, &mode)) {
    SetConsoleMode(input, (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT);
    const std::u16string prompt = u"\rPassword for " + automation::utf16(shown) + u": ";
    DWORD written = 0;
    WriteConsoleW(output, prompt.data(), static_cast<DWORD>(prompt.size()), &written, nullptr);
    std::u16string line;
    wchar_t c = 0;
    DWORD got = 0;
    while (ReadConsoleW(input, &c, 1, &got, nullptr) && got == 1 && c != L'\n')
      if (c != L'\r') line.push_back(static_cast<char16_t>(c));
    WriteConsoleW(output, L"\r\n", 2, &written, nullptr);
    SetConsoleMode(input, mode);
    if (!line.empty()) answer = automation::utf8(line);
    line.assign(line.size(), u'\0');
  }
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  return answer;
}

}  // namespace plexidune::convert
