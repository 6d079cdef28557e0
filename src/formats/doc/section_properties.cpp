// The page a new document gets from Word set up for Chinese (PRC): A4 paper, 2.54 cm at
// top and bottom, 3.17 cm at the sides, the header 1.5 cm from the top edge and the
// footer 1.75 cm from the bottom one, so that the text is kTextWidth twips wide.
#include "formats/doc/section_properties.h"

#include "formats/doc/document_text.h"
#include "formats/doc/sprm.h"

namespace plexidune::formats::doc {

std::vector<std::uint8_t> sectionProperties() {
  constexpr std::uint32_t kPageWidth = 11906, kPageHeight = 16838;  // 210 x 297 mm
  constexpr std::uint32_t kSideMargin = 1800, kTopMargin = 1440;
  constexpr std::uint32_t kHeaderDistance = 851, kFooterDistance = 992;
  static_assert(kPageWidth - 2 * kSideMargin == kTextWidth);
  Grpprl g;
  g.add(sprm::kSDxaColumns, 720)
      .add(sprm::kSXaPage, kPageWidth)
      .add(sprm::kSYaPage, kPageHeight)
      .add(sprm::kSDxaLeft, kSideMargin)
      .add(sprm::kSDxaRight, kSideMargin)
      .add(sprm::kSDyaTop, kTopMargin)
      .add(sprm::kSDyaBottom, kTopMargin)
      .add(sprm::kSDzaGutter, 0)
      .add(sprm::kSDyaHdrTop, kHeaderDistance)
      .add(sprm::kSDyaHdrBottom, kFooterDistance);
  return g.bytes();
}

}  // namespace plexidune::formats::doc
