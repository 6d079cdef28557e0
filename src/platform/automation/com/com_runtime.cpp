// Opening the apartment, and the string helpers every part of the COM backend uses.
#include "platform/automation/com/com_runtime.h"

#include <ole2.h>

#include "platform/automation/system_message.h"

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
  return automation::systemMessage(static_cast<std::uint32_t>(hr));
}

}  // namespace plexidune::automation::com
