// libFuzzer entry for PowerPoint 95 documents: the input is a PowerPoint Document stream,
// put into a compound file beside the Current User stream PowerPoint 95 writes (the user's
// name after its length), so that every mutation lands on the PowerPoint 95 reader's records
// rather than on the compound file around them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/cfb/compound_file_writer.h"
#include "formats/common/byte_writer.h"
#include "formats/ppt/presentation_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plexidune::formats;
  const auto* bytes = reinterpret_cast<const std::byte*>(data);

  ByteWriter user;
  user.u32(4);
  user.u8('f');
  user.u8('u');
  user.u8('z');
  user.u8('z');

  cfb::CompoundFileWriter file;
  file.addStream({u"PowerPoint Document"}, std::vector<std::byte>(bytes, bytes + size));
  file.addStream({u"Current User"}, user.take());
  std::vector<std::byte> compound = file.write();

  auto result = ppt::readPresentation(Bytes(compound));
  if (result.ok()) {
    // Touch the model so a reader that built it from freed or unread bytes shows up.
    std::size_t characters = 0;
    auto count = [&](const auto& self, const std::vector<ppt::Shape>& shapes) -> void {
      for (const auto& shape : shapes) {
        characters += shape.text.size();
        self(self, shape.members);
      }
    };
    for (const auto& slide : result->slides) {
      count(count, slide.shapes);
      count(count, slide.notesShapes);
    }
    (void)characters;
  }
  return 0;
}
