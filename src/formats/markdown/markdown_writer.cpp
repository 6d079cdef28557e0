// Escaping works on characters: backslashes before the punctuation that is markup anywhere
// (in CommonMark, GitHub's tables, or pandoc's Markdown, where $ is mathematics and @ a
// citation), and before what is markup only at the start of a line (a heading, a quote, a
// list item, a setext underline), where leading spaces and tabs, which Markdown would drop
// or take for code, go as character references.
#include "formats/markdown/markdown_writer.h"

#include <string>
#include <string_view>

#include "formats/common/utf8.h"
#include "formats/doc/table_layout.h"
#include "formats/html/html_writer.h"

namespace plexidune::formats::markdown {
namespace {

using doc::GridPosition;

bool markupAnywhere(char32_t c) {
  return std::u32string_view(U"\\`*_[]<>|~&$^@").find(c) != std::u32string_view::npos;
}

bool markupAtLineStart(char32_t c) {
  return std::u32string_view(U"#-+=:%!(").find(c) != std::u32string_view::npos;
}

// One line of text (no line break inside), escaped.
void appendLine(std::string& out, std::u32string_view line) {
  std::size_t i = 0;
  for (; i < line.size() && (line[i] == U' ' || line[i] == U'\t'); ++i)
    out += line[i] == U' ' ? "&#32;" : "&#9;";
  // "1." or "1)" starts an ordered list, and in pandoc's Markdown "A.", "iv)" and "(1)" too.
  std::size_t mark = i;
  while (mark < line.size() && mark - i < 10 &&
         ((line[mark] >= U'0' && line[mark] <= U'9') ||
          (line[mark] >= U'A' && line[mark] <= U'Z') || (line[mark] >= U'a' && line[mark] <= U'z')))
    ++mark;
  const std::size_t listMark =
      mark > i && mark < line.size() && (line[mark] == U'.' || line[mark] == U')')
          ? mark
          : std::u32string_view::npos;
  for (std::size_t at = i; at < line.size(); ++at) {
    char32_t c = line[at];
    if (c < 0x20 && c != U'\t') c = U' ';
    if (markupAnywhere(c) || (at == i && markupAtLineStart(c)) || at == listMark) out += '\\';
    appendUtf8(out, c);
  }
}

std::u32string characters(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  forEachCharacter(text, [&](char32_t c) { out += c; });
  return out;
}

// A paragraph's lines joined by hard breaks (a backslash at the end of a line). A break
// cannot start or end a paragraph in Markdown (it would be a backslash of its own), so
// those are left out.
void appendParagraph(std::string& out, std::u16string_view text) {
  std::u32string all = characters(text);
  all.erase(0, all.find_first_not_of(U'\v'));
  const std::size_t last = all.find_last_not_of(U'\v');
  all.erase(last == std::u32string::npos ? 0 : last + 1);
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = all.find(U'\v', from);
    appendLine(out, std::u32string_view(all).substr(from, end - from));
    if (end == std::u32string::npos) break;
    out += "\\\n";
    from = end + 1;
  }
}

// A pipe table's first row is its header; one left all empty would be taken for no header
// at all (pandoc drops it), so such a table goes as HTML too.
bool fitsPipeTable(const doc::TableLayout& layout) {
  if (layout.hasSpans() || layout.rows() == 0 || layout.columns() == 0) return false;
  bool headerEmpty = true;
  for (int c = 0; c < layout.columns(); ++c) {
    const GridPosition& at = layout.at(0, c);
    if (at.kind == GridPosition::Kind::Anchor)
      for (const doc::Paragraph& p : layout.cell(at).paragraphs)
        if (!p.text.empty()) headerEmpty = false;
  }
  if (headerEmpty) return false;
  for (const doc::TableCell& cell : layout.table().cells) {
    if (cell.paragraphs.size() > 1) return false;
    for (const doc::Paragraph& p : cell.paragraphs)
      if (p.text.find(u'\v') != std::u16string::npos) return false;
  }
  return true;
}

void appendPipeTable(std::string& out, const doc::TableLayout& layout) {
  for (int r = 0; r < layout.rows(); ++r) {
    out += '|';
    for (int c = 0; c < layout.columns(); ++c) {
      out += ' ';
      const GridPosition& at = layout.at(r, c);
      if (at.kind == GridPosition::Kind::Anchor && !layout.cell(at).paragraphs.empty())
        appendLine(out, characters(layout.cell(at).paragraphs.front().text));
      out += " |";
    }
    out += '\n';
    if (r == 0) {
      out += '|';
      for (int c = 0; c < layout.columns(); ++c) out += " --- |";
      out += '\n';
    }
  }
}

}  // namespace

std::vector<std::byte> writeMarkdown(const doc::Document& document) {
  std::string out;
  auto separate = [&] {
    if (!out.empty()) out += '\n';
  };
  for (const doc::Block& block : document.blocks) {
    if (const auto* paragraph = std::get_if<doc::Paragraph>(&block)) {
      if (paragraph->text.find_first_not_of(u'\v') == std::u16string::npos) continue;
      separate();
      appendParagraph(out, paragraph->text);
      out += '\n';
      continue;
    }
    const doc::Table& table = *std::get<Boxed<doc::Table>>(block);
    const doc::TableLayout layout(table);
    if (layout.rows() == 0 || layout.columns() == 0) continue;
    separate();
    if (fitsPipeTable(layout))
      appendPipeTable(out, layout);
    else
      html::appendTable(out, table);
  }
  std::vector<std::byte> bytes(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) bytes[i] = static_cast<std::byte>(out[i]);
  return bytes;
}

}  // namespace plexidune::formats::markdown
