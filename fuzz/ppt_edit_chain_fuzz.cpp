// libFuzzer entry for the edit chain and its recovery: the input is a PowerPoint Document
// stream after the four bytes of the offset its Current User gives, so that every mutation
// lands on the chain of edits, the persist directories and the records they point at,
// rather than on the compound file around them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/cfb/compound_file_writer.h"
#include "formats/common/byte_writer.h"
#include "formats/ppt/presentation_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plexidune::formats;
  if (size < 4) return 0;
  const auto* bytes = reinterpret_cast<const std::byte*>(data);

  ByteWriter user;  // a CurrentUserAtom of PowerPoint 97 and later
  user.u16(0);
  user.u16(0x0FF6);
  user.u32(20 + 4);
  user.u32(20);
  user.u32(0xE391C05F);
  user.append(std::span(bytes, 4));  // offsetToCurrentEdit
  user.u16(0);                       // no user name
  user.u16(0x03F4);
  user.u8(3);
  user.u8(0);
  user.u16(0);
  user.u32(8);  // relVersion

  cfb::CompoundFileWriter file;
  file.addStream({u"PowerPoint Document"}, std::vector<std::byte>(bytes + 4, bytes + size));
  file.addStream({u"Current User"}, user.take());
  std::vector<std::byte> compound = file.write();

  auto result = ppt::readPresentation(Bytes(compound));
  if (result.ok()) {
    // Touch the model so a reader that built it from freed or unread bytes shows up.
    std::size_t characters = 0;
    for (const auto& slide : result->slides) {
      for (const auto& shape : slide.shapes) characters += shape.text.size();
      for (const auto& shape : slide.notesShapes) characters += shape.text.size();
    }
    (void)characters;
  }
  return 0;
}
