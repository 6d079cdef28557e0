// The user type, clipboard format and program id Word itself writes, then the marker
// that says the Unicode copies of those names follow (they are empty here, as in Word's
// own files).
#include "formats/doc/object_class_stream.h"

#include <cstdint>
#include <string_view>

#include "formats/common/byte_writer.h"

namespace plexidune::formats::doc {
namespace {

void ansiString(ByteWriter& w, std::string_view s) {
  w.u32(static_cast<std::uint32_t>(s.size() + 1));
  for (char c : s) w.u8(static_cast<std::uint8_t>(c));
  w.u8(0);
}

}  // namespace

std::vector<std::byte> objectClassStream() {
  ByteWriter w;
  w.u16(1);       // version
  w.u16(0xFFFE);  // byte order
  w.u32(0x00000A03);
  w.u32(0xFFFFFFFF);
  // The class id of a Word document.
  for (std::uint8_t b : {0x06, 0x09, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x46})
    w.u8(b);
  ansiString(w, "Microsoft Office Word Document");
  ansiString(w, "MSWordDoc");
  ansiString(w, "Word.Document.8");
  w.u32(0x71B239F4);  // Unicode names follow
  w.zeros(12);
  return w.take();
}

}  // namespace plexidune::formats::doc
