// A paragraph is a <p>; an empty one holds a no-break space, as in Word's HTML, so that it
// keeps its line. East Asian runs are marked with their language, as Word marks them.
#include "formats/html/html_writer.h"

#include "formats/common/utf8.h"
#include "formats/doc/date_time.h"
#include "formats/doc/east_asian_text.h"
#include "formats/doc/table_layout.h"
#include "formats/markup/xml_writer.h"

namespace plexidune::formats::html {
namespace {

using doc::GridPosition;

// Word's page: pixels at 96 to the inch, 15 twips each.
constexpr int kTwipsPerPixel = 15;

// The paragraph's text, its line breaks as <br>, its East Asian runs in spans.
void appendParagraphText(std::string& out, std::u16string_view text) {
  bool inEastAsian = false;
  std::u16string run;
  auto flush = [&] {
    if (run.empty()) return;
    if (inEastAsian) out += "<span lang=\"zh-CN\">";
    appendEscaped(out, run);
    if (inEastAsian) out += "</span>";
    run.clear();
  };
  forEachCharacter(text, [&](char32_t c) {
    if (c == U'\v') {
      flush();
      out += "<br>";
      return;
    }
    // Spaces and marks stay in the run they are in.
    if (c > 0x20 && doc::isEastAsian(c) != inEastAsian) {
      flush();
      inEastAsian = !inEastAsian;
    }
    appendUtf16(run, c);
  });
  flush();
}

void appendParagraph(std::string& out, std::u16string_view text) {
  out += "<p>";
  if (text.empty())
    out += "&nbsp;";
  else
    appendParagraphText(out, text);
  out += "</p>\n";
}

}  // namespace

void appendTable(std::string& out, const doc::Table& given) {
  const doc::TableLayout layout(given);
  if (layout.rows() == 0 || layout.columns() == 0) return;
  out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\">\n<colgroup>";
  for (int c = 0; c < layout.columns(); ++c)
    out += "<col width=\"" + std::to_string(layout.columnWidth(c) / kTwipsPerPixel) + "\">";
  out += "</colgroup>\n";
  for (int r = 0; r < layout.rows(); ++r) {
    out += "<tr>";
    for (int c = 0; c < layout.columns(); ++c) {
      const GridPosition& at = layout.at(r, c);
      if (at.kind == GridPosition::Kind::Covered) continue;
      out += "<td";
      int width = layout.columnWidth(c);
      if (at.kind == GridPosition::Kind::Anchor) {
        if (at.columns > 1) out += " colspan=\"" + std::to_string(at.columns) + "\"";
        if (at.rows > 1) out += " rowspan=\"" + std::to_string(at.rows) + "\"";
        width = layout.lines()[c + at.columns] - layout.lines()[c];
      }
      out += " width=\"" + std::to_string(width / kTwipsPerPixel) + "\">";
      if (at.kind == GridPosition::Kind::Empty) {
        out += "<p>&nbsp;</p>";
      } else {
        for (const doc::Paragraph& p : layout.cell(at).paragraphs) {
          out += "<p>";
          if (p.text.empty())
            out += "&nbsp;";
          else
            appendParagraphText(out, p.text);
          out += "</p>";
        }
      }
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
}

std::vector<std::byte> writeHtml(const doc::Document& document, const doc::DocumentInfo& info) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en-US\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  appendEscaped(out, info.title);
  out += "</title>\n";
  auto meta = [&](const char* name, std::u16string_view value) {
    if (value.empty()) return;
    out += "<meta name=\"";
    out += name;
    out += "\" content=\"";
    appendEscaped(out, value, true);
    out += "\">\n";
  };
  meta("author", info.author);
  meta("generator", info.application);
  if (const std::string created = doc::isoDateTime(info.createdFiletime); !created.empty())
    out += "<meta name=\"created\" content=\"" + created + "\">\n";
  // The page and the fonts of the Word 97-2003 document: A4, its margins, 12 points.
  out +=
      "<style>\n"
      "@page { size: 21cm 29.7cm; margin: 2.54cm 3.17cm; }\n"
      "body { font-family: \"Times New Roman\", SimSun, serif; font-size: 12pt; }\n"
      "p { margin: 0; white-space: pre-wrap; }\n"
      "table { border-collapse: collapse; }\n"
      "td { vertical-align: top; padding: 0 5.4pt; }\n"
      ":lang(zh-CN) { font-family: SimSun, serif; }\n"
      "</style>\n</head>\n<body>\n";
  for (const doc::Block& block : document.blocks) {
    if (const auto* paragraph = std::get_if<doc::Paragraph>(&block))
      appendParagraph(out, paragraph->text);
    else
      appendTable(out, *std::get<Boxed<doc::Table>>(block));
  }
  out += "</body>\n</html>\n";
  std::vector<std::byte> bytes(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) bytes[i] = static_cast<std::byte>(out[i]);
  return bytes;
}

}  // namespace plexidune::formats::html
