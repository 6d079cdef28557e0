// libFuzzer entry: any bytes at all as the clipboard's private table form, which any
// program on the desktop may have filled. The decoder must answer with a table or a
// reason; a table it accepts must encode back to the very same bytes and be fit to offer
// in the desktop's other forms.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/clipboard/table_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plexidune::clipboard;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  auto table = DecodeTable(bytes);
  if (!table.ok()) {
    if (table.error().message.empty()) std::abort();  // a refusal must say why
    return 0;
  }
  const std::vector<std::byte> again = EncodeTable(*table);
  if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
  // Bounded output for bounded input: the grid can be large, so only small ones are drawn.
  if (table->rows <= 4096 && table->columns <= 4096 &&
      static_cast<long long>(table->rows) * table->columns <= 4096) {
    (void)TableAsHtml(*table);
    (void)TableAsTabSeparated(*table);
  }
  return 0;
}
