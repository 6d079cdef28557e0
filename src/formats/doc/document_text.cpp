// Walks the blocks in order; a table becomes its rows, each row its cells' paragraphs
// and a row-end mark, with every grid position covered by a merge given an empty cell.
#include "formats/doc/document_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "formats/common/byte_writer.h"
#include "formats/doc/east_asian_text.h"
#include "formats/doc/table_grid.h"
#include "formats/doc/table_layout.h"
#include "formats/doc/table_row_properties.h"

namespace plexidune::formats::doc {
namespace {

constexpr std::uint32_t kPlain = 0;
constexpr std::uint32_t kInCell = 1;

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Where the characters go as the text is walked: nowhere when it is only laid out, or
// into the file's bytes.
// The characters on their way into a stream, gathered a few thousand at a time.
class TextStream {
 public:
  TextStream(cfb::StreamOutput& out, std::size_t size) : out_(out), size_(size) {}
  void put(std::size_t at, char16_t c) {
    if (2 * at + 2 > size_ || at < next_) return;
    if (at > next_) {  // never so in one walk; zeros, as an unwritten span holds
      flush();
      out_.padTo(out_.position() + 2 * (at - next_));
      next_ = at;
    }
    putLittleEndian(buffer_.data() + 2 * count_, std::uint16_t{c});
    ++next_;
    if (++count_ == kCharacters) flush();
  }
  void flush() {
    out_.put(std::span<const std::byte>(buffer_.data(), 2 * count_));
    count_ = 0;
  }

 private:
  static constexpr std::size_t kCharacters = 16384;
  cfb::StreamOutput& out_;
  std::size_t size_;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  std::array<std::byte, 2 * kCharacters> buffer_{};
};

class TextSink {
 public:
  TextSink() = default;
  explicit TextSink(std::span<std::byte> into) : into_(into) {}
  explicit TextSink(TextStream& stream) : stream_(&stream) {}
  void put(std::size_t at, char16_t c) {
    if (stream_)
      stream_->put(at, c);
    else if (2 * at + 2 <= into_.size())
      putLittleEndian(into_.data() + 2 * at, std::uint16_t{c});
  }
  bool writes() const { return !into_.empty() || stream_; }

 private:
  std::span<std::byte> into_;
  TextStream* stream_ = nullptr;
};

// The one walk of the model both layOutText and writeMainText make, so that the text they
// lay out and the text they write are the same.
class TextBuilder {
 public:
  // With `eachParagraph`, the paragraphs' runs go to it instead of into the layout.
  // With the layout's `rowEnds`, the walk gives eachParagraph the runs and does nothing else.
  explicit TextBuilder(TextSink sink = {}, const EachRun* eachParagraph = nullptr,
                       const std::vector<std::uint32_t>* rowEnds = nullptr)
      : sink_(sink),
        eachParagraph_(eachParagraph),
        rowEnds_(rowEnds),
        runsOnly_(rowEnds && eachParagraph) {
    out_.paragraphProperties.push_back({0, 0});
    out_.paragraphProperties.push_back(cellParagraphProperties());
  }

  void paragraph(std::u16string_view text, char16_t mark, std::uint32_t properties) {
    if (runsOnly_) {  // each code unit stays one, whatever is mended, and the mark is one
      length_ += text.size() + 1;
      (*eachParagraph_)({static_cast<std::uint32_t>(length_), properties});
      return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      char16_t c = text[i];
      // The model allows only tabs and line breaks; any other control character would
      // end a paragraph or a cell where none ends.
      if (c == u'\t')
        c = kTab;
      else if (c == u'\v')
        c = kLineBreak;
      else if (c < 0x20)
        c = u' ';
      // The mark after the text is no surrogate, so a pair never spans paragraphs.
      const bool pair = isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
      const char32_t point =
          pair ? 0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i + 1] - 0xDC00) : c;
      script(point);
      if (pair) {
        sink_.put(length_++, c);
        sink_.put(length_++, text[++i]);
      } else {
        sink_.put(length_++, isHighSurrogate(c) || isLowSurrogate(c) ? char16_t{0xFFFD} : c);
      }
    }
    sink_.put(length_++, mark);
    if (sink_.writes()) return;
    const ParagraphRun run{static_cast<std::uint32_t>(length_), properties};
    if (eachParagraph_)
      (*eachParagraph_)(run);
    else
      out_.paragraphs.push_back(run);
  }

  void table(const Table& given) {
    const bool tooWide = given.columns > kMaxRowCells;
    const Table folded = tooWide ? foldWideColumns(given) : Table{};
    const Table& table = tooWide ? folded : given;
    const TableGrid grid(table);
    const int rows = grid.rows();
    const int columns = grid.columns();
    if (rows == 0 || columns == 0) return;
    const std::vector<int> lines = gridLines(table);
    std::vector<RowCell> marks;
    for (int r = 0; r < rows; ++r) {
      marks.clear();
      for (int c = 0; c < columns; ++c) {
        const int index = grid.cellAt(r, c);
        RowCell mark;
        if (index < 0) {
          paragraph({}, kCellMark, kInCell);
          marks.push_back(mark);
          continue;
        }
        const TableCell& cell = table.cells[static_cast<std::size_t>(index)];
        const int spannedColumns = grid.columnEnd(cell) - cell.column;
        const bool spansRows = grid.rowEnd(cell) - cell.row > 1;
        if (spansRows && spannedColumns > 1) {
          if (c != cell.column) continue;  // the cell of the first column covers the rest
          mark.gridColumns = spannedColumns;
        } else {
          mark.firstMerged = spannedColumns > 1 && c == cell.column;
          mark.merged = c > cell.column;
        }
        mark.vertMerge = spansRows;
        mark.vertRestart = spansRows && r == cell.row;
        if (r == cell.row && c == cell.column)
          cellParagraphs(cell.paragraphs);
        else
          paragraph({}, kCellMark, kInCell);
        marks.push_back(mark);
      }
      paragraph({}, kCellMark, rowProperties(marks, lines));
    }
  }

  void reserveParagraphs(std::size_t count) { out_.paragraphs.reserve(count); }

  DocumentText finish() {
    if (!sink_.writes()) out_.characters.push_back({static_cast<std::uint32_t>(length_), current_});
    out_.length = length_;
    return std::move(out_);
  }

 private:
  void cellParagraphs(const std::vector<Paragraph>& paragraphs) {
    if (paragraphs.empty()) {
      paragraph({}, kCellMark, kInCell);
      return;
    }
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
      paragraph(paragraphs[i].text, i + 1 == paragraphs.size() ? kCellMark : kParagraphMark,
                kInCell);
  }

  std::uint32_t rowProperties(const std::vector<RowCell>& marks, const std::vector<int>& lines) {
    if (sink_.writes()) return 0;  // the text alone is written: no run is made
    if (runsOnly_) {
      const std::size_t row = replayed_++;
      return rowEnds_ && row < rowEnds_->size() ? (*rowEnds_)[row] : 0;
    }
    std::vector<std::uint8_t> properties = rowEndProperties(marks, lines);
    auto [it, added] =
        rowIndex_.try_emplace(std::string(properties.begin(), properties.end()),
                              static_cast<std::uint32_t>(out_.paragraphProperties.size()));
    if (added) out_.paragraphProperties.push_back(std::move(properties));
    out_.rowEnds.push_back(it->second);
    return it->second;
  }

  // Splits the text where it changes between East Asian and other characters; spaces
  // and marks stay with the run they are in. Called for each character at length_, before
  // it is stored.
  void script(char32_t c) {
    if (c <= 0x20 || sink_.writes()) return;
    const Script script = isEastAsian(c) ? Script::EastAsian : Script::Latin;
    if (!started_) {
      current_ = script;
      started_ = true;
    } else if (script != current_) {
      out_.characters.push_back({static_cast<std::uint32_t>(length_), current_});
      current_ = script;
    }
  }

  TextSink sink_;
  const EachRun* eachParagraph_;
  const std::vector<std::uint32_t>* rowEnds_;
  bool runsOnly_;
  std::size_t replayed_ = 0;  // rows whose properties were taken from rowEnds_
  std::size_t length_ = 0;
  Script current_ = Script::Latin;
  bool started_ = false;
  DocumentText out_;
  std::unordered_map<std::string, std::uint32_t> rowIndex_;  // row properties seen so far
};

void walk(const Document& document, TextBuilder& builder) {
  bool endsInParagraph = false;
  for (const Block& block : document.blocks) {
    if (const auto* p = std::get_if<Paragraph>(&block)) {
      builder.paragraph(p->text, kParagraphMark, kPlain);
      endsInParagraph = true;
    } else {
      builder.table(*std::get<Boxed<Table>>(block));
      endsInParagraph = false;
    }
  }
  // Word's text always ends in a paragraph mark outside any table.
  if (!endsInParagraph) builder.paragraph({}, kParagraphMark, kPlain);
}

}  // namespace

DocumentText layOutText(const Document& document) {
  TextBuilder builder;
  // A paragraph a block, as most blocks are, and the one after a table.
  builder.reserveParagraphs(document.blocks.size() + 1);
  walk(document, builder);
  return builder.finish();
}

void writeMainText(const Document& document, std::span<std::byte> into) {
  TextBuilder builder{TextSink(into)};
  walk(document, builder);
}

void writeMainText(const Document& document, std::size_t size, cfb::StreamOutput& out) {
  const std::size_t start = out.position();
  TextStream stream(out, size);
  TextBuilder builder{TextSink(stream)};
  walk(document, builder);
  stream.flush();
  out.padTo(start + size);
}

DocumentText layOutText(const Document& document, const EachRun& each) {
  TextBuilder builder({}, &each);
  walk(document, builder);
  return builder.finish();
}

void forEachParagraphRun(const Document& document, const std::vector<std::uint32_t>& rowEnds,
                         const EachRun& each) {
  TextBuilder builder({}, &each, &rowEnds);
  walk(document, builder);
}

std::u16string mainText(const Document& document) {
  std::vector<std::byte> bytes(2 * layOutText(document).length);
  writeMainText(document, bytes);
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(std::to_integer<unsigned>(bytes[2 * i]) |
                                    std::to_integer<unsigned>(bytes[2 * i + 1]) << 8);
  return text;
}

}  // namespace plexidune::formats::doc
