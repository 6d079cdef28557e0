// Windows's text for its error codes and HRESULTs.
#include <windows.h>

#include "platform/automation/system_message.h"

namespace plexidune::automation {

std::u16string systemMessage(std::uint32_t code) {
  wchar_t* text = nullptr;
  DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string out;
  if (size && text) out.assign(text, text + size);
  if (text) LocalFree(text);
  while (!out.empty() &&
         (out.back() == u'\n' || out.back() == u'\r' || out.back() == u' ' || out.back() == u'.'))
    out.pop_back();
  return out;
}

}  // namespace plexidune::automation
