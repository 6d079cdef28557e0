// libFuzzer entry: any bytes as a document model (paragraphs of any UTF-16 units, tables of
// any size with cells anywhere, overlapping, with any spans and widths), saved in every
// format the word processor writes besides the .doc. Each writer must finish; the text
// formats must be valid UTF-8 holding no control character but tab and line ends, and the
// packages must be made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "formats/html/html_writer.h"
#include "formats/markdown/markdown_writer.h"
#include "formats/text/text_writer.h"
#if __has_include("formats/docx/docx_writer.h")
#include "formats/docx/docx_writer.h"
#include "formats/odt/odt_writer.h"
#define PLEXIDUNE_FUZZ_PACKAGES 1
#endif

namespace {

using namespace plexidune::formats;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::u16string text() {
    std::u16string t(byte() % 24, u'\0');
    for (char16_t& c : t) c = static_cast<char16_t>(byte() | byte() << 8);
    return t;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

doc::Document documentOf(Input& in) {
  doc::Document d;
  d.blocks.clear();
  for (int blocks = 0; in.more() && blocks < 64; ++blocks) {
    if (in.byte() % 3 != 0) {
      d.blocks.emplace_back(doc::Paragraph{in.text()});
      continue;
    }
    doc::Table t;
    t.rows = in.byte() % 9 - 1;      // -1 to 7
    t.columns = in.byte() % 72 - 1;  // -1 to 70: some wider than a Word row
    const int widths = in.byte() % 4 == 0 ? in.byte() % 72 : 0;
    for (int w = 0; w < widths; ++w) t.columnWidths.push_back((in.byte() - 16) * 300);
    const int cells = in.byte() % 40;
    for (int c = 0; c < cells; ++c) {
      doc::TableCell cell;
      cell.row = in.byte() % 10 - 1;
      cell.column = in.byte() % 74 - 1;
      cell.rowSpan = in.byte() % 12 - 2;
      cell.columnSpan = in.byte() % 80 - 2;
      const int paragraphs = in.byte() % 3;
      for (int p = 0; p < paragraphs; ++p) cell.paragraphs.push_back({in.text()});
      t.cells.push_back(std::move(cell));
    }
    d.blocks.emplace_back(Boxed<doc::Table>(std::move(t)));
  }
  d.blocks.emplace_back(doc::Paragraph{});
  return d;
}

// Valid UTF-8 with no control character but tab, LF and CR; `from` skips a byte-order mark.
void checkText(const std::vector<std::byte>& bytes, std::size_t from = 0) {
  const std::string_view s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (std::size_t i = from; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t length = b < 0x80             ? 1
                         : (b & 0xE0) == 0xC0 ? 2
                         : (b & 0xF0) == 0xE0 ? 3
                         : (b & 0xF8) == 0xF0 ? 4
                                              : 0;
    if (length == 0 || i + length > s.size()) std::abort();
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) std::abort();
      c = c << 6 | (next & 0x3F);
    }
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) std::abort();
    if (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') std::abort();
    i += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const doc::Document document = documentOf(in);
  const doc::DocumentInfo info;
  checkText(text::writeText(document, text::TextEncoding::Utf8), 3);
  (void)text::writeText(document, text::TextEncoding::Utf16LittleEndian);
  checkText(html::writeHtml(document, info));
  checkText(markdown::writeMarkdown(document));
#ifdef PLEXIDUNE_FUZZ_PACKAGES
  if (!docx::writeDocx(document, info).ok()) std::abort();
  if (!odt::writeOdt(document, info).ok()) std::abort();
#endif
  return 0;
}
