// A table's forms on the desktop's clipboard.
#include "platform/clipboard/table_formats.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "formats/common/byte_cursor.h"
#include "formats/common/byte_writer.h"
#include "platform/automation/text.h"

namespace plexidune::clipboard {
namespace {

std::string htmlText(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      case u'\r':
      case u'\v':
        out += u"<br>";
        break;
      default:
        out += c;
    }
  }
  return automation::utf8(out);
}

const TableCell* cellAt(const Table& table, int row, int column) {
  for (const TableCell& cell : table.cells)
    if (cell.row == row && cell.column == column) return &cell;
  return nullptr;
}

std::u16string tabSeparatedCell(const std::u16string& text) {
  bool quote = text.find_first_of(u"\t\r\v\n\"") != std::u16string::npos;
  if (!quote) return text;
  std::u16string out = u"\"";
  for (char16_t c : text) {
    if (c == u'"')
      out += u"\"\"";
    else if (c == u'\r' || c == u'\v')
      out += u'\n';
    else
      out += c;
  }
  return out + u"\"";
}

void putU32(std::vector<std::byte>& out, std::uint32_t value) {
  formats::appendLittleEndian(out, value);
}

// Everything a cell takes before its text: row, column, the two spans and the length.
constexpr std::size_t kCellHeader = 5 * 4;
constexpr std::uint32_t kMagic = 0x54584C50;  // "PLXT"
// Wider than any page or slide: 100 inches.
constexpr std::int32_t kMaxColumnWidth = 144000;

}  // namespace

std::string TableAsHtml(const Table& table) {
  std::string html = "<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n";
  if (!table.columnWidths.empty()) {
    // 15 twips to a pixel, as at 96 dots per inch.
    html += "<colgroup>";
    for (int width : table.columnWidths)
      html += "<col width=\"" + std::to_string(std::max(1, (width + 7) / 15)) + "\">";
    html += "</colgroup>\n";
  }
  for (int row = 0; row < table.rows; ++row) {
    html += "<tr>";
    for (const TableCell& cell : table.cells) {
      if (cell.row != row) continue;
      html += "<td";
      if (cell.columnSpan > 1) html += " colspan=\"" + std::to_string(cell.columnSpan) + "\"";
      if (cell.rowSpan > 1) html += " rowspan=\"" + std::to_string(cell.rowSpan) + "\"";
      html += ">" + htmlText(cell.text) + "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n</body></html>\n";
}

// HTML Format: a header of byte offsets (into the UTF-8 text, counted from its very
// start) to the document and to the fragment between the two marker comments.
std::string HtmlClipboardFormat(const std::string& document) {
  std::string::size_type open = document.find("<table");
  std::string::size_type close = document.rfind("</table>");
  if (open == std::string::npos || close == std::string::npos)
    open = close = 0;
  else
    close += 8;
  std::string body = document.substr(0, open) + "<!--StartFragment-->" +
                     document.substr(open, close - open) + "<!--EndFragment-->" +
                     document.substr(close);
  const std::string fields[] = {"StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:"};
  std::string::size_type header = std::string("Version:0.9\r\n").size();
  for (const std::string& field : fields) header += field.size() + 10 + 2;
  std::size_t startFragment = header + open + std::string("<!--StartFragment-->").size();
  std::size_t endFragment = startFragment + (close - open);
  std::size_t values[] = {header, header + body.size(), startFragment, endFragment};
  std::string text = "Version:0.9\r\n";
  for (int i = 0; i < 4; ++i) {
    std::string digits = std::to_string(values[i]);
    text += fields[i] + std::string(10 - digits.size(), '0') + digits + "\r\n";
  }
  return text + body;
}

std::u16string TableAsTabSeparated(const Table& table) {
  std::u16string out;
  for (int row = 0; row < table.rows; ++row) {
    for (int column = 0; column < table.columns; ++column) {
      if (column > 0) out += u'\t';
      if (const TableCell* cell = cellAt(table, row, column)) out += tabSeparatedCell(cell->text);
    }
    out += u'\n';
  }
  return out;
}

std::vector<std::byte> EncodeTable(const Table& table) {
  std::vector<std::byte> out;
  putU32(out, kMagic);
  putU32(out, static_cast<std::uint32_t>(table.rows));
  putU32(out, static_cast<std::uint32_t>(table.columns));
  putU32(out, static_cast<std::uint32_t>(table.cells.size()));
  for (const TableCell& cell : table.cells) {
    putU32(out, static_cast<std::uint32_t>(cell.row));
    putU32(out, static_cast<std::uint32_t>(cell.column));
    putU32(out, static_cast<std::uint32_t>(cell.rowSpan));
    putU32(out, static_cast<std::uint32_t>(cell.columnSpan));
    putU32(out, static_cast<std::uint32_t>(cell.text.size()));
    for (char16_t unit : cell.text) formats::appendLittleEndian(out, std::uint16_t{unit});
  }
  // The widths come last, so that the cells sit where a reader of the form expects them.
  putU32(out, static_cast<std::uint32_t>(table.columnWidths.size()));
  for (int width : table.columnWidths) putU32(out, static_cast<std::uint32_t>(width));
  return out;
}

formats::Result<Table> DecodeTable(std::span<const std::byte> bytes) {
  using formats::fail;
  formats::ByteCursor cursor(bytes);
  auto at = [&] { return " at byte " + std::to_string(cursor.position()); };
  auto magic = cursor.u32();
  if (!magic || *magic != kMagic) return fail("not a table of this program's (no \"PLXT\" mark)");
  auto rows = cursor.i32();
  auto columns = cursor.i32();
  if (!rows || !columns) return fail("the grid's size is cut off" + at());
  // A grid without rows has no columns either, and the other way round.
  if (*rows < 0 || *columns < 0 || (*rows == 0) != (*columns == 0))
    return fail("a grid of " + std::to_string(*rows) + " x " + std::to_string(*columns));
  const std::string grid = std::to_string(*rows) + " x " + std::to_string(*columns) + " grid";
  auto count = cursor.u32();
  if (!count) return fail("the cell count is cut off" + at());
  // Every cell takes its header at least, so the count cannot outgrow the bytes.
  if (*count > cursor.remaining() / kCellHeader)
    return fail(std::to_string(*count) + " cells announced, more than the " +
                std::to_string(cursor.remaining()) + " bytes after the count can hold");
  Table table;
  table.rows = *rows;
  table.columns = *columns;
  table.cells.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::string where = "cell " + std::to_string(i) + at();
    TableCell cell;
    auto row = cursor.i32();
    auto column = cursor.i32();
    auto rowSpan = cursor.i32();
    auto columnSpan = cursor.i32();
    auto length = cursor.u32();
    if (!row || !column || !rowSpan || !columnSpan || !length)
      return fail(where + ": its header is cut off");
    if (*row < 0 || *column < 0 || *row >= table.rows || *column >= table.columns)
      return fail(where + ": row " + std::to_string(*row) + ", column " + std::to_string(*column) +
                  " lies outside the " + grid);
    if (*rowSpan < 1 || *columnSpan < 1)
      return fail(where + ": a span of " + std::to_string(*rowSpan) + " x " +
                  std::to_string(*columnSpan));
    if (*rowSpan > table.rows - *row || *columnSpan > table.columns - *column)
      return fail(where + ": its span reaches past the " + grid);
    auto text = cursor.bytes(std::size_t{*length} * 2);
    if (!text)
      return fail(where + ": a text of " + std::to_string(*length) + " characters, but only " +
                  std::to_string(cursor.remaining()) + " bytes follow");
    cell.row = *row;
    cell.column = *column;
    cell.rowSpan = *rowSpan;
    cell.columnSpan = *columnSpan;
    cell.text.resize(*length);
    for (std::uint32_t k = 0; k < *length; ++k)
      cell.text[k] = static_cast<char16_t>(std::to_integer<unsigned>((*text)[2 * k]) |
                                           (std::to_integer<unsigned>((*text)[2 * k + 1]) << 8));
    table.cells.push_back(std::move(cell));
  }
  auto widths = cursor.u32();
  if (!widths) return fail("the column widths are cut off" + at());
  if (*widths != 0 && *widths != static_cast<std::uint32_t>(table.columns))
    return fail(std::to_string(*widths) + " column widths for " + std::to_string(table.columns) +
                " columns" + at());
  if (*widths > cursor.remaining() / 4)
    return fail(std::to_string(*widths) + " column widths announced, but only " +
                std::to_string(cursor.remaining()) + " bytes follow");
  table.columnWidths.reserve(*widths);
  for (std::uint32_t c = 0; c < *widths; ++c) {
    const std::string where = at();
    auto width = cursor.i32();
    if (!width) return fail("column width " + std::to_string(c) + " is cut off" + where);
    if (*width < 1 || *width > kMaxColumnWidth)
      return fail("column " + std::to_string(c) + where + " is " + std::to_string(*width) +
                  " twips wide");
    table.columnWidths.push_back(*width);
  }
  if (!cursor.atEnd())
    return fail(std::to_string(cursor.remaining()) + " bytes after the table" + at());
  return table;
}

}  // namespace plexidune::clipboard
