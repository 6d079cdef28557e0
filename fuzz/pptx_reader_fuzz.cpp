// libFuzzer entry: any bytes at all go through the package reader and the whole 2007+
// presentation reader, which must answer with a model or an error and nothing else.
#include <cstddef>
#include <cstdint>

#include "formats/pptx/presentation_reader.h"

namespace {

std::size_t touch(const std::vector<plexidune::formats::ppt::Shape>& shapes) {
  std::size_t characters = 0;
  for (const auto& shape : shapes) {
    characters += shape.text.size() + touch(shape.members);
    if (shape.table)
      for (const auto& cell : shape.table->cells) characters += cell.text.size();
  }
  return characters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plexidune::formats;
  auto result = pptx::readPresentation(Bytes(reinterpret_cast<const std::byte*>(data), size));
  if (result.ok()) {
    // Touch the model so a reader that built it from freed or unread bytes shows up.
    std::size_t characters = 0;
    for (const auto& slide : result->slides) {
      characters += touch(slide.shapes) + touch(slide.notesShapes) + touch(slide.masterShapes);
      for (const auto& comment : slide.comments) characters += comment.text.size();
    }
    (void)characters;
  }
  (void)pptx::isPresentationPackage(Bytes(reinterpret_cast<const std::byte*>(data), size));
  return 0;
}
