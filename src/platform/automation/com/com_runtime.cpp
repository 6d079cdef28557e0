// Opening the apartment, and the string helpers every part of the COM backend uses.
#include "platform/automation/com/com_runtime.h"

#include <ole2.h>

namespace plexidune::automation::com {

bool initialize() {
  // S_FALSE, an apartment someone opened before, counts as open too.
  static const bool opened = SUCCEEDED(OleInitialize(nullptr));
  return opened;
}

Bstr::Bstr(std::u16string_view text) : b_(toBstr(text)) {}

std::u16string Bstr::text() const { return fromBstr(b_); }

std::u16string fromBstr(BSTR b) {
  if (!b) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(b), SysStringLen(b));
}

BSTR toBstr(std::u16string_view text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                           static_cast<UINT>(text.size()));
}

std::u16string systemMessage(HRESULT hr) {
  wchar_t* text = nullptr;
  DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string out;
  if (size && text) out.assign(text, text + size);
  if (text) LocalFree(text);
  while (!out.empty() &&
         (out.back() == u'\n' || out.back() == u'\r' || out.back() == u' ' || out.back() == u'.'))
    out.pop_back();
  return out;
}

}  // namespace plexidune::automation::com
