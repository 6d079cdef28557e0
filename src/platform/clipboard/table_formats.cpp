// A table's forms on the desktop's clipboard.
#include "platform/clipboard/table_formats.h"

#include <cstdint>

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

}  // namespace

std::string TableAsHtml(const Table& table) {
  std::string html = "<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n";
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
  return out;
}

std::optional<Table> DecodeTable(std::span<const std::byte> bytes) {
  formats::ByteCursor cursor(bytes);
  auto magic = cursor.u32();
  auto rows = cursor.i32();
  auto columns = cursor.i32();
  auto count = cursor.u32();
  if (!magic || *magic != kMagic || !rows || !columns || !count) return std::nullopt;
  if (*rows < 0 || *columns < 0) return std::nullopt;
  // Every cell takes its header at least, so the count cannot outgrow the bytes.
  if (*count > cursor.remaining() / kCellHeader) return std::nullopt;
  Table table;
  table.rows = *rows;
  table.columns = *columns;
  table.cells.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    TableCell cell;
    auto row = cursor.i32();
    auto column = cursor.i32();
    auto rowSpan = cursor.i32();
    auto columnSpan = cursor.i32();
    auto length = cursor.u32();
    if (!row || !column || !rowSpan || !columnSpan || !length) return std::nullopt;
    if (*row < 0 || *column < 0 || *rowSpan < 1 || *columnSpan < 1) return std::nullopt;
    if (*rowSpan > table.rows - *row || *columnSpan > table.columns - *column) return std::nullopt;
    auto text = cursor.bytes(std::size_t{*length} * 2);
    if (!text) return std::nullopt;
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
  if (!cursor.atEnd()) return std::nullopt;
  return table;
}

}  // namespace plexidune::clipboard
