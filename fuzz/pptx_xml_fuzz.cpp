// libFuzzer entry: any bytes as one XML part of a slide, through the parser's limits and the
// walk of its shape tree and texts, without the zip package around them (seeded with the
// parts of real decks, so the fuzzer starts from real DrawingML).
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/pptx/shape_tree.h"
#include "formats/pptx/xml_part.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plexidune::formats::pptx;
  auto part = parseXml(std::string(reinterpret_cast<const char*>(data), size), "/fuzz.xml");
  if (!part.ok()) return 0;
  pugi::xml_node root = (*part)->root();
  pugi::xml_node tree = path(root, "cSld", "spTree");
  InheritedPlaceholders inherited = declaredPlaceholders(tree);
  for (PageKind page : {PageKind::Slide, PageKind::Master, PageKind::Notes}) {
    ShapeContext context;
    context.page = page;
    context.slideNumber = 7;
    context.inherited = &inherited;
    auto shapes = readShapeTree(tree, context);
    std::size_t characters = 0;
    for (const auto& shape : shapes) characters += shape.text.size() + shape.members.size();
    (void)characters;
  }
  ShapeContext context;
  (void)textOf(child(root, "txBody"), context);
  return 0;
}
