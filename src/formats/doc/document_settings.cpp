// Values are those Word 97 puts in a new document; where a field is a count Word keeps
// for its statistics dialog, only what is cheap to know is filled in.
#include "formats/doc/document_settings.h"

#include "formats/common/byte_writer.h"
#include "formats/doc/date_time.h"

namespace plexidune::formats::doc {
namespace {

constexpr std::size_t kSize = 500;

}  // namespace

std::vector<std::byte> documentSettings(std::uint64_t createdFiletime, std::uint32_t paragraphs) {
  ByteWriter w;
  w.zeros(kSize);
  auto at8 = [&](std::size_t offset, std::uint8_t v) { w.bytes()[offset] = std::byte(v); };
  constexpr std::uint8_t kWidowControl = 0x02, kFootnotesAtPageBottom = 0x20;
  at8(0, kWidowControl | kFootnotesAtPageBottom);
  w.patch16(2, 1 << 2);  // footnotes numbered from 1
  // View, compatibility and revision flags of a new Word document.
  at8(4, 0x30);
  at8(5, 0x08);
  at8(6, 0x88);
  at8(7, 0x18);
  w.patch16(10, 720);  // default tab stop every half inch
  w.patch16(14, 360);  // hyphenation zone
  const std::uint32_t created = packedDateTime(createdFiletime);
  w.patch32(20, created);
  w.patch32(24, created);  // last saved: this save
  w.patch16(32, 1);        // revision number
  w.patch16(46, 1);        // pages, until Word paginates
  w.patch32(48, paragraphs);
  w.patch16(52, 1 << 2);  // endnotes numbered from 1
  constexpr std::uint16_t kEndnotesAtDocumentEnd = 3, kShadeFormFields = 1 << 12;
  w.patch16(54, kEndnotesAtDocumentEnd | kShadeFormFields);
  w.patch16(68, 1);
  w.patch32(70, 1);
  w.patch32(74, 1);
  constexpr std::uint16_t kPageView = 4, kZoom100 = 100 << 3;
  w.patch16(82, kPageView | kZoom100);
  // The drawing grid: origin at the margins, 1/8 inch steps.
  w.patch16(400, 1701);
  w.patch16(402, 1984);
  w.patch16(404, 180);
  w.patch16(406, 180);
  w.patch16(408, 0x0080);
  w.patch16(410, 0x3012);
  w.patch16(494, 2);    // endnote numbers in lower-case roman
  w.patch16(498, 368);  // page height shown in online view
  return w.take();
}

}  // namespace plexidune::formats::doc
