// A PowerPoint 95 deck through the real converter: the document it writes, read back by
// catdoc, holds the text LibreOffice reads from the deck, slide by slide and notes page by
// notes page; the default run leaves out what groups hold, as it does for any deck.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "converter_run.h"
#include "support/corpus.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;

// Runs of white space as one space, none at either end: LibreOffice's reading of the deck
// shortens runs of spaces at the start of a line, and catdoc ends some lines with one.
std::string squeezed(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

void addLines(std::string_view text, std::vector<std::string>& out) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = squeezed(text.substr(start, end - start));
    if (!line.empty()) out.push_back(std::move(line));
    start = end + 1;
  }
}

// The text of one paragraph's content: its spaces, tabs and line breaks as characters, its
// other elements dropped, its entities decoded.
std::string paragraphText(std::string_view xml) {
  std::string out;
  for (std::size_t i = 0; i < xml.size();) {
    if (xml[i] == '<') {
      const std::size_t end = xml.find('>', i);
      if (end == std::string_view::npos) break;
      const std::string_view tag = xml.substr(i, end + 1 - i);
      if (tag.starts_with("<text:s/") || tag.starts_with("<text:s ")) {
        int count = 1;
        if (auto c = tag.find("text:c=\""); c != std::string_view::npos)
          count = std::stoi(std::string(tag.substr(c + 8)));
        out.append(static_cast<std::size_t>(count), ' ');
      } else if (tag.starts_with("<text:tab")) {
        out += '\t';
      } else if (tag.starts_with("<text:line-break")) {
        out += '\n';
      }
      i = end + 1;
    } else if (xml[i] == '&') {
      const std::size_t end = xml.find(';', i);
      if (end == std::string_view::npos) break;
      const std::string_view entity = xml.substr(i + 1, end - i - 1);
      if (entity == "lt") out += '<';
      if (entity == "gt") out += '>';
      if (entity == "amp") out += '&';
      if (entity == "quot") out += '"';
      if (entity == "apos") out += '\'';
      i = end + 1;
    } else {
      out += xml[i++];
    }
  }
  return out;
}

// The paragraphs of every text:p element in `xml`, in document order.
void addParagraphs(std::string_view xml, std::vector<std::string>& out) {
  for (std::size_t at = xml.find("<text:p"); at != std::string_view::npos;
       at = xml.find("<text:p", at + 1)) {
    const char next = at + 7 < xml.size() ? xml[at + 7] : '\0';
    if (next != ' ' && next != '>' && next != '/') continue;
    const std::size_t open = xml.find('>', at);
    if (open == std::string_view::npos || xml[open - 1] == '/') continue;
    const std::size_t close = xml.find("</text:p>", open);
    if (close == std::string_view::npos) break;
    addLines(paragraphText(xml.substr(open + 1, close - open - 1)), out);
  }
}

// The element that starts at `at` (its name given), nested ones of the same name included.
std::size_t elementEnd(std::string_view xml, std::size_t at, std::string_view name) {
  const std::string open = "<" + std::string(name), close = "</" + std::string(name) + ">";
  int depth = 0;
  for (std::size_t i = at; i < xml.size();) {
    const std::size_t o = xml.find(open, i), c = xml.find(close, i);
    if (c == std::string_view::npos) return xml.size();
    const bool opens = o < c && (xml[o + open.size()] == ' ' || xml[o + open.size()] == '>');
    if (o < c && !opens) {
      i = o + 1;
      continue;
    }
    if (opens) {
      ++depth;
      i = o + open.size();
    } else {
      if (--depth == 0) return c + close.size();
      i = c + close.size();
    }
  }
  return xml.size();
}

// `xml` without the elements of this name.
std::string without(std::string_view xml, std::string_view name) {
  std::string out;
  const std::string open = "<" + std::string(name);
  std::size_t copied = 0;
  for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at)) {
    const char next = xml[at + open.size()];
    if (next != ' ' && next != '>') {
      ++at;
      continue;
    }
    out.append(xml.substr(copied, at - copied));
    copied = at = elementEnd(xml, at, name);
  }
  out.append(xml.substr(copied));
  return out;
}

// What LibreOffice reads from the deck: each page's slide paragraphs, then its notes page's.
std::vector<std::string> libreOfficeReading(const std::string& fodp, bool groups) {
  std::vector<std::string> out;
  const std::string_view xml = fodp;
  for (std::size_t at = xml.find("<draw:page"); at != std::string_view::npos;
       at = xml.find("<draw:page", at + 1)) {
    if (xml[at + 10] != ' ' && xml[at + 10] != '>') continue;  // draw:page-thumbnail
    const std::size_t end = elementEnd(xml, at, "draw:page");
    std::string_view page = xml.substr(at, end - at);
    std::string_view notes;
    if (auto n = page.find("<presentation:notes"); n != std::string_view::npos)
      notes = page.substr(n, elementEnd(page, n, "presentation:notes") - n);
    std::string slide = without(page, "presentation:notes");
    if (!groups) slide = without(slide, "draw:g");
    addParagraphs(slide, out);
    addParagraphs(notes, out);
    at = end - 1;
  }
  return out;
}

class PowerPoint95 : public ConverterTest {};

TEST_F(PowerPoint95, TheDocumentHoldsTheTextLibreOfficeReadsFromTheDeck) {
  PLEXIDUNE_REQUIRE_CORPUS();
  if (!have("soffice")) PLEXIDUNE_MISSING("LibreOffice (soffice) is not installed");
  if (!have("catdoc")) PLEXIDUNE_MISSING("catdoc is not installed (scripts/deps.sh installs it)");
  const fs::path ppt = copy(corpusFolder() / "PPT95.ppt");
  const std::string fodp = libreOfficeConversion(ppt, dir_, "fodp", "fodp");
  ASSERT_FALSE(fodp.empty()) << "LibreOffice did not read PPT95.ppt";
  // Its groups hold texts ("+", "XHTML", "MathML", ...) that only --all-text writes.
  ASSERT_GT(libreOfficeReading(fodp, true).size(), libreOfficeReading(fodp, false).size());

  for (const bool allText : {false, true}) {
    SCOPED_TRACE(allText ? "--all-text" : "the default run");
    const Outcome o = run(kConverter + (allText ? " --all-text " : " ") + quote(ppt));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "OK,All Done.\n");
    const fs::path doc = ppt.string() + ".Plexidune.doc";
    const Outcome read = run("catdoc -w -d utf-8 " + quote(doc));
    ASSERT_EQ(read.status, 0) << read.err;
    std::vector<std::string> written;
    addLines(read.out, written);
    const std::vector<std::string> expected = libreOfficeReading(fodp, allText);
    ASSERT_GT(expected.size(), 300u);  // the deck's 42 slides, as LibreOffice reads them
    EXPECT_EQ(written, expected);
    fs::remove(doc);
  }
}

}  // namespace
