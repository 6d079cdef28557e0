// Every document the writer saves is read back by readers nobody here wrote; each must
// find the same paragraphs in the same order, and where it shows structure (tables,
// merges, document properties), the same structure.
#include "formats/doc/document_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "independent_readers.h"

namespace plexidune::formats::doc {
namespace {
namespace fs = std::filesystem;
using testing::Reader;

struct DocumentCase {
  const char* name;
  std::function<Document()> make;
  DocumentInfo info;
  // Runs LibreOffice must show marked Chinese (zh-CN) and English (en-US).
  std::vector<std::u16string> chineseRuns = {};
  std::vector<std::u16string> englishRuns = {};
};

std::u16string toU16(int n) {
  std::u16string out;
  for (char c : std::to_string(n)) out.push_back(static_cast<char16_t>(c));
  return out;
}

Table mergedTable() {
  // A1-B1 spans two columns, C1-C2 two rows, A2 holds two paragraphs.
  Table t{3, 3, {}};
  t.cells.push_back({0, 0, 1, 2, {{u"A1 and B1"}}});
  t.cells.push_back({0, 2, 2, 1, {{u"C1 over C2"}}});
  t.cells.push_back({1, 0, 1, 1, {{u"A2"}, {u"A2 again"}}});
  t.cells.push_back({1, 1, 1, 1, {{u"B2"}}});
  t.cells.push_back({2, 0, 1, 1, {{u"A3"}}});
  t.cells.push_back({2, 1, 1, 1, {{u"B3 & <b>"}}});
  t.cells.push_back({2, 2, 1, 1, {{u""}}});
  return t;
}

Table blockMergedTable() {
  // A 2x2 block merged both ways, beside a column of plain cells.
  Table t{3, 3, {}};
  t.cells.push_back({0, 0, 2, 2, {{u"block"}}});
  t.cells.push_back({0, 2, 1, 1, {{u"right 1"}}});
  t.cells.push_back({1, 2, 1, 1, {{u"right 2"}}});
  for (int c = 0; c < 3; ++c)
    t.cells.push_back({2, c, 1, 1, {{u"bottom " + std::u16string(1, char16_t(u'1' + c))}}});
  return t;
}

// Wide enough that its row properties no longer fit in a property page; short cell
// texts, since catdoc cuts table rows longer than about 80 characters.
Table wideTable(int columns) {
  Table t{2, columns, {}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < columns; ++c)
      t.cells.push_back({r, c, 1, 1, {{std::u16string(1, char16_t((r ? u'a' : u'A') + c % 26))}}});
  return t;
}

Document paragraphs() {
  return {{Paragraph{u"First paragraph"}, Paragraph{u""}, Paragraph{u"Tab\tinside"},
           Paragraph{u"Line\vbreak inside"}, Paragraph{u""}, Paragraph{u""},
           Paragraph{u"Punctuation: \"quotes\" & <angles>"}, Paragraph{u"Last"}}};
}

Document tables() {
  return {{Paragraph{u"Before the tables"}, mergedTable(), Paragraph{u"Between"},
           blockMergedTable(), Paragraph{u"A wide one"}, wideTable(30),
           Paragraph{u"Ends in a table"}, mergedTable()}};
}

Document eastAsian() {
  Table t{1, 2, {}};
  t.cells.push_back({0, 0, 1, 1, {{u"表格 cell"}}});
  t.cells.push_back({0, 1, 1, 1, {{u"\U00020BB7野家"}}});
  return {{Paragraph{u"中文段落，含标点。"}, Paragraph{u"Mixed 中文 and English text"},
           Paragraph{u"日本語のテキスト、カタカナ"}, Paragraph{u"한국어 문장"},
           Paragraph{u"Ｆｕｌｌｗｉｄｔｈ　ＡＢＣ"},
           Paragraph{u"Outside the BMP: \U00020BB7 \U0001F600 end"}, t, Paragraph{u"尾"}}};
}

Document large() {
  Document d;
  d.blocks.clear();
  for (int i = 0; i < 6000; ++i) {
    d.blocks.push_back(Paragraph{u"Paragraph number " + toU16(i) + (i % 7 == 0 ? u" 中文" : u"")});
    if (i % 40 == 39) d.blocks.push_back(mergedTable());
  }
  return d;
}

// ---- What each reader is expected to show, derived from the model.

struct ExpectedParagraph {
  char kind;  // 'P' outside tables, 'C' in a cell, 'R' a row end
  std::u16string text;
  bool operator==(const ExpectedParagraph&) const = default;
};

// Every paragraph in reading order, covered grid positions as empty cells.
std::vector<ExpectedParagraph> expectedParagraphs(const Document& d) {
  std::vector<ExpectedParagraph> out;
  bool endsInParagraph = false;
  for (const Block& block : d.blocks) {
    if (const auto* p = std::get_if<Paragraph>(&block)) {
      out.push_back({'P', p->text});
      endsInParagraph = true;
      continue;
    }
    const Table& t = *std::get<Boxed<Table>>(block);
    for (int r = 0; r < t.rows; ++r) {
      for (int c = 0; c < t.columns; ++c) {
        auto covering = std::find_if(t.cells.begin(), t.cells.end(), [&](const TableCell& x) {
          return r >= x.row && r < x.row + x.rowSpan && c >= x.column &&
                 c < x.column + x.columnSpan;
        });
        // A cell merged both ways is one wide cell in each of its rows.
        if (covering == t.cells.end()) {
          out.push_back({'C', u""});
          continue;
        }
        if (covering->rowSpan > 1 && covering->columnSpan > 1 && c != covering->column) continue;
        if (covering->row != r || covering->column != c) {
          out.push_back({'C', u""});
          continue;
        }
        for (const Paragraph& p : covering->paragraphs) out.push_back({'C', p.text});
      }
      out.push_back({'R', u""});
    }
    endsInParagraph = false;
  }
  if (!endsInParagraph) out.push_back({'P', u""});
  return out;
}

bool hasTables(const Document& d) {
  return std::any_of(d.blocks.begin(), d.blocks.end(),
                     [](const Block& b) { return std::holds_alternative<Boxed<Table>>(b); });
}

bool isSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
         c == 0x07 || c == 0xFEFF || c == 0xA0;
}

std::u16string withoutSpaces(const std::u16string& s) {
  std::u16string out;
  for (char16_t c : s)
    if (!isSpace(c)) out.push_back(c);
  return out;
}

std::u16string withoutSurrogates(const std::u16string& s) {
  std::u16string out;
  for (char16_t c : s)
    if (c < 0xD800 || c > 0xDFFF) out.push_back(c);
  return out;
}

std::u16string collapsedSpaces(const std::u16string& s) {
  std::u16string out;
  for (char16_t c : s) {
    if (isSpace(c)) {
      if (!out.empty() && out.back() != u' ') out.push_back(u' ');
    } else {
      out.push_back(c);
    }
  }
  while (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

std::vector<std::u16string> lines(const std::u16string& s) {
  std::vector<std::u16string> out{u""};
  for (char16_t c : s) {
    if (c == u'\n')
      out.emplace_back();
    else if (c != u'\r' && c != 0xFEFF)
      out.back().push_back(c);
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// Says where two long texts first differ instead of printing both whole.
::testing::AssertionResult sameText(const std::u16string& expected, const std::u16string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  auto around = [&](const std::u16string& s) {
    const std::size_t from = at > 40 ? at - 40 : 0;
    return testing::toUtf8(s.substr(from, 80));
  };
  return ::testing::AssertionFailure()
         << "texts differ at " << at << " (lengths " << expected.size() << " and " << actual.size()
         << ")\n  expected: ..." << around(expected) << "...\n  actual:   ..." << around(actual)
         << "...";
}

std::u16string htmlText(std::string html) {
  // Tags go, the few entities LibreOffice writes come back as characters.
  html = std::regex_replace(html, std::regex("<[^>]*>"), " ");
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (std::size_t at; (at = html.find(entity)) != std::string::npos;)
      html.replace(at, std::string(entity).size(), character);
  }
  return testing::fromUtf8(html);
}

struct HtmlCell {
  std::u16string text;
  int columnSpan = 1;
  int rowSpan = 1;
  bool operator==(const HtmlCell&) const = default;
};
using HtmlTable = std::vector<std::vector<HtmlCell>>;

std::vector<HtmlTable> htmlTables(const std::string& html) {
  std::vector<HtmlTable> tables;
  const std::regex table("<table[^>]*>([\\s\\S]*?)</table>"), row("<tr[^>]*>([\\s\\S]*?)</tr>"),
      cell("<td([^>]*)>([\\s\\S]*?)</td>"), colspan("colspan=\"(\\d+)\""),
      rowspan("rowspan=\"(\\d+)\"");
  for (std::sregex_iterator t(html.begin(), html.end(), table), end; t != end; ++t) {
    HtmlTable parsed;
    const std::string body = (*t)[1];
    for (std::sregex_iterator r(body.begin(), body.end(), row); r != end; ++r) {
      parsed.emplace_back();
      const std::string cells = (*r)[1];
      for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c) {
        const std::string attributes = (*c)[1];
        HtmlCell h{collapsedSpaces(htmlText((*c)[2])), 1, 1};
        std::smatch m;
        if (std::regex_search(attributes, m, colspan)) h.columnSpan = std::stoi(m[1]);
        if (std::regex_search(attributes, m, rowspan)) h.rowSpan = std::stoi(m[1]);
        parsed.back().push_back(h);
      }
    }
    tables.push_back(parsed);
  }
  return tables;
}

// The innermost language-marked spans LibreOffice writes, as (language, text) pairs.
std::set<std::pair<std::string, std::u16string>> languageRuns(const std::string& html) {
  std::set<std::pair<std::string, std::u16string>> runs;
  const std::regex span("<span lang=\"([^\"]+)\">([^<]*)</span>");
  for (std::sregex_iterator m(html.begin(), html.end(), span), end; m != end; ++m) {
    std::u16string text = collapsedSpaces(htmlText((*m)[2]));
    if (!text.empty() && text.front() == u' ') text.erase(0, 1);
    if (!text.empty()) runs.insert({(*m)[1], text});
  }
  return runs;
}

std::vector<HtmlTable> expectedTables(const Document& d) {
  std::vector<HtmlTable> tables;
  for (const Block& block : d.blocks) {
    const auto* boxed = std::get_if<Boxed<Table>>(&block);
    const Table* t = boxed ? &**boxed : nullptr;
    if (!t) continue;
    HtmlTable expected(static_cast<std::size_t>(t->rows));
    for (const TableCell& cell : t->cells) {
      std::u16string text;
      for (const Paragraph& p : cell.paragraphs) text += p.text + u" ";
      expected[static_cast<std::size_t>(cell.row)].push_back(
          {collapsedSpaces(text), cell.columnSpan, cell.rowSpan});
    }
    tables.push_back(expected);
  }
  return tables;
}

// POI's listing: "K|text" per paragraph with the mark escaped at the end, then
// "name|value" lines for the document properties.
std::vector<ExpectedParagraph> poiParagraphs(const std::u16string& shown,
                                             std::map<std::string, std::u16string>& properties) {
  std::vector<ExpectedParagraph> actual;
  for (const std::u16string& line : lines(shown)) {
    const std::size_t bar = line.find(u'|');
    if (bar == std::u16string::npos) continue;
    std::u16string text = line.substr(bar + 1);
    if (bar != 1) {
      properties[testing::toUtf8(line.substr(0, bar))] = text;
      continue;
    }
    // Drop the escaped paragraph or cell mark, then undo the escapes.
    if (text.size() >= 2) text.resize(text.size() - 2);
    std::u16string unescaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != u'\\' || i + 1 == text.size()) {
        unescaped.push_back(text[i]);
        continue;
      }
      const char16_t e = text[++i];
      unescaped.push_back(e == u't' ? u'\t' : e == u'v' ? u'\v' : e == u'r' ? u'\r' : e);
    }
    actual.push_back({static_cast<char>(line[0]), unescaped});
  }
  return actual;
}

// ---- The table of documents x readers.

const DocumentCase kDocuments[] = {
    {"Paragraphs", paragraphs, {u"Plain paragraphs", u"Plexidune tests", u"Plexidune", 0}},
    {"Tables", tables, {}},
    {"EastAsian",
     eastAsian,
     {u"中文标题 \U00020BB7", u"作者", u"Plexidune", 133'000'000'000'000'000}},
    {"Large", large, {}},
};

const Reader kReaders[] = {Reader::LibreOfficeText, Reader::LibreOfficeHtml, Reader::Catdoc,
                           Reader::WvText, Reader::PoiHwpf};

class ReadBack : public ::testing::TestWithParam<std::tuple<int, Reader>> {
 protected:
  void SetUp() override {
    const DocumentCase& c = kDocuments[std::get<0>(GetParam())];
    document_ = c.make();
    info_ = c.info;
    const std::vector<std::byte> bytes = writeDocument(document_, info_).value();
    path_ = fs::temp_directory_path() /
            (std::string("plexidune-") + c.name + "-" + std::to_string(getpid()) + ".doc");
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override { fs::remove(path_); }

  std::u16string allText() const {
    std::u16string text;
    for (const ExpectedParagraph& p : expectedParagraphs(document_)) text += p.text;
    return text;
  }

  Document document_;
  DocumentInfo info_;
  fs::path path_;
};

TEST_P(ReadBack, ShowsTheSameParagraphs) {
  const Reader reader = std::get<1>(GetParam());
  const testing::ReaderOutput out = testing::readWith(reader, path_);
  if (out.missing) GTEST_SKIP() << readerName(reader) << " is not available: " << *out.missing;
  ASSERT_TRUE(out.error.empty()) << out.error << "\n" << out.output.substr(0, 2000);
  const std::u16string shown = testing::fromUtf8(out.output);

  switch (reader) {
    case Reader::LibreOfficeText: {
      EXPECT_TRUE(sameText(withoutSpaces(allText()), withoutSpaces(shown)));
      // Line breaks show as new lines; where tables merge cells, LibreOffice keeps the
      // covered cells' empty paragraphs, so only there are empty lines left out.
      std::vector<std::u16string> expected;
      for (const ExpectedParagraph& p : expectedParagraphs(document_)) {
        if (p.kind == 'R') continue;
        std::u16string text = p.text + u"\n";
        std::replace(text.begin(), text.end(), u'\v', u'\n');
        for (const std::u16string& line : lines(text)) expected.push_back(line);
      }
      std::vector<std::u16string> actual = lines(shown);
      if (hasTables(document_)) {
        std::erase(expected, u"");
        std::erase(actual, u"");
      }
      EXPECT_EQ(expected.size(), actual.size());
      for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_TRUE(sameText(expected[i], actual[i])) << "line " << i;
      break;
    }
    case Reader::LibreOfficeHtml: {
      const std::size_t body = out.output.find("<body");
      ASSERT_NE(body, std::string::npos);
      EXPECT_TRUE(
          sameText(withoutSpaces(allText()), withoutSpaces(htmlText(out.output.substr(body)))));
      if (!info_.title.empty()) {
        EXPECT_NE(std::string::npos,
                  out.output.find("<title>" + testing::toUtf8(info_.title) + "</title>"));
      }
      if (!info_.author.empty()) {
        EXPECT_NE(std::string::npos, out.output.find("name=\"author\" content=\"" +
                                                     testing::toUtf8(info_.author) + "\""));
      }
      if (info_.createdFiletime != 0) {
        const auto seconds =
            static_cast<std::time_t>(info_.createdFiletime / 10'000'000 - 11'644'473'600);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char iso[32];
        std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%S", &utc);
        EXPECT_NE(std::string::npos,
                  out.output.find("name=\"created\" content=\"" + std::string(iso)))
            << iso;
      }
      const DocumentCase& c = kDocuments[std::get<0>(GetParam())];
      const auto marked = languageRuns(out.output.substr(body));
      for (const std::u16string& run : c.chineseRuns)
        EXPECT_TRUE(marked.count({"zh-CN", run})) << "not marked Chinese: " << testing::toUtf8(run);
      for (const std::u16string& run : c.englishRuns)
        EXPECT_TRUE(marked.count({"en-US", run})) << "not marked English: " << testing::toUtf8(run);
      const std::vector<HtmlTable> actual = htmlTables(out.output);
      const std::vector<HtmlTable> expected = expectedTables(document_);
      ASSERT_EQ(expected.size(), actual.size());
      for (std::size_t t = 0; t < expected.size(); ++t) {
        ASSERT_EQ(expected[t].size(), actual[t].size()) << "rows of table " << t;
        for (std::size_t r = 0; r < expected[t].size(); ++r) {
          ASSERT_EQ(expected[t][r].size(), actual[t][r].size()) << "table " << t << " row " << r;
          for (std::size_t c = 0; c < expected[t][r].size(); ++c) {
            const HtmlCell& e = expected[t][r][c];
            const HtmlCell& a = actual[t][r][c];
            EXPECT_TRUE(sameText(e.text, a.text)) << "table " << t << " cell " << r << "," << c;
            EXPECT_EQ(e.columnSpan, a.columnSpan) << "table " << t << " cell " << r << "," << c;
            EXPECT_EQ(e.rowSpan, a.rowSpan) << "table " << t << " cell " << r << "," << c;
          }
        }
      }
      break;
    }
    case Reader::Catdoc:
      // catdoc writes characters outside the BMP as two encoded surrogates, which the
      // lenient decoding puts back together.
      EXPECT_TRUE(sameText(withoutSpaces(allText()), withoutSpaces(shown)));
      break;
    case Reader::WvText:
      // wvText mangles characters outside the BMP into stray bytes; everything else
      // must be there.
      EXPECT_TRUE(sameText(withoutSurrogates(withoutSpaces(allText())),
                           withoutSurrogates(withoutSpaces(shown))));
      break;
    case Reader::PoiHwpf: {
      std::map<std::string, std::u16string> properties;
      const std::vector<ExpectedParagraph> actual = poiParagraphs(shown, properties);
      const std::vector<ExpectedParagraph> expected = expectedParagraphs(document_);
      ASSERT_EQ(expected.size(), actual.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(expected[i].kind, actual[i].kind) << "paragraph " << i;
        ASSERT_TRUE(sameText(expected[i].text, actual[i].text)) << "paragraph " << i;
      }
      auto orNull = [](const std::u16string& s) { return s.empty() ? std::u16string(u"null") : s; };
      // The built-in styles and the fonts, as Word 2003 writes them.
      const std::pair<const char*, std::u16string> builtIn[] = {
          {"style 0", u"Normal"},         {"style 1", u"heading 1"},
          {"style 9", u"heading 9"},      {"style 10", u"Default Paragraph Font"},
          {"style 11", u"Table Normal"},  {"style 12", u"No List"},
          {"font 0", u"Times New Roman"}, {"font 1", u"Symbol"},
          {"font 2", u"Arial"},           {"font 3", u"宋体"}};
      for (const auto& [key, name] : builtIn) EXPECT_TRUE(sameText(name, properties[key])) << key;
      EXPECT_TRUE(sameText(orNull(info_.title), properties["title"]));
      EXPECT_TRUE(sameText(orNull(info_.author), properties["author"]));
      EXPECT_TRUE(sameText(orNull(info_.application), properties["application"]));
      break;
    }
    case Reader::LibreOfficeFlatXml:
      break;  // the page and the properties are looked at beside the page layout
  }
}

INSTANTIATE_TEST_SUITE_P(
    DocumentsAndReaders, ReadBack,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kDocuments))),
                       ::testing::ValuesIn(kReaders)),
    [](const ::testing::TestParamInfo<ReadBack::ParamType>& info) {
      return std::string(kDocuments[std::get<0>(info.param)].name) + "_" +
             testing::readerName(std::get<1>(info.param));
    });

// Models the word processor should never build, written anyway: the writer keeps to
// the grid and the text stays readable.
struct OddModel {
  const char* name;
  std::vector<Block> blocks;
  std::vector<ExpectedParagraph> shown;  // as POI lists them
};

// Word keeps 63 cells to a row: the cells from the 63rd on share the last one.
OddModel tooManyColumns() {
  Table t{1, 70, {}};
  OddModel m{"MoreColumnsThanWordKeeps", {}, {}};
  for (int c = 0; c < 70; ++c) {
    t.cells.push_back({0, c, 1, 1, {{u"c" + toU16(c)}}});
    m.shown.push_back({'C', u"c" + toU16(c)});
  }
  m.blocks.push_back(t);
  m.shown.push_back({'R', u""});
  m.shown.push_back({'P', u""});
  return m;
}

const OddModel kOddModels[] = {
    {"NoBlocks", {}, {{'P', u""}}},
    {"TableWithoutRows",
     {Paragraph{u"before"}, Table{0, 3, {}}, Paragraph{u"after"}},
     {{'P', u"before"}, {'P', u"after"}}},
    {"SpansPastTheGrid",
     {Table{2, 2, {{0, 0, 5, 5, {{u"all"}}}, {3, 3, 1, 1, {{u"outside"}}}}}},
     {{'C', u"all"}, {'R', u""}, {'C', u""}, {'R', u""}, {'P', u""}}},
    {"GapsInTheGrid",
     {Table{1, 3, {{0, 1, 1, 1, {{u"middle"}}}}}, Paragraph{u"x"}},
     {{'C', u""}, {'C', u"middle"}, {'C', u""}, {'R', u""}, {'P', u"x"}}},
    {"CellWithoutParagraphs",
     {Table{1, 1, {{0, 0, 1, 1, {}}}}},
     {{'C', u""}, {'R', u""}, {'P', u""}}},
    tooManyColumns(),
    {"ControlCharactersInText",
     {Paragraph{u"a\rb\nc\ad\x01"
                u"e"}},
     {{'P', u"a b c d e"}}},
};

class OddModelReadBack : public ::testing::TestWithParam<int> {};

TEST_P(OddModelReadBack, PoiSeesTheGridTheWriterKept) {
  const OddModel& m = kOddModels[GetParam()];
  Document document;
  document.blocks.assign(m.blocks.begin(), m.blocks.end());
  const std::vector<std::byte> bytes = writeDocument(document).value();
  const fs::path path = fs::temp_directory_path() / (std::string("plexidune-odd-") + m.name + "-" +
                                                     std::to_string(getpid()) + ".doc");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const testing::ReaderOutput out = testing::readWith(Reader::PoiHwpf, path);
  fs::remove(path);
  if (out.missing) GTEST_SKIP() << "Apache POI is not available: " << *out.missing;
  ASSERT_TRUE(out.error.empty()) << out.error << "\n" << out.output.substr(0, 2000);
  std::map<std::string, std::u16string> properties;
  const std::vector<ExpectedParagraph> actual =
      poiParagraphs(testing::fromUtf8(out.output), properties);
  ASSERT_EQ(m.shown.size(), actual.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(m.shown[i].kind, actual[i].kind) << "paragraph " << i;
    EXPECT_TRUE(sameText(m.shown[i].text, actual[i].text)) << "paragraph " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(OddModels, OddModelReadBack,
                         ::testing::Range(0, static_cast<int>(std::size(kOddModels))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kOddModels[info.param].name);
                         });

// The built-in styles the writer keeps at fixed indices are the ones Word 2003 writes.
TEST(Stylesheet, BuiltInStylesSitWhereWordPutsThem) {
  const fs::path reference = fs::path(PLEXIDUNE_REFERENCE_DIR) / "test2.doc";
  if (!fs::exists(reference)) GTEST_SKIP() << "the reference documents are absent: " << reference;
  const testing::ReaderOutput word = testing::readWith(Reader::PoiHwpf, reference);
  if (word.missing) GTEST_SKIP() << "Apache POI is not available: " << *word.missing;
  const fs::path ours =
      fs::temp_directory_path() / ("plexidune-styles-" + std::to_string(getpid()) + ".doc");
  const std::vector<std::byte> bytes = writeDocument(Document{}).value();
  std::ofstream(ours, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const testing::ReaderOutput mine = testing::readWith(Reader::PoiHwpf, ours);
  fs::remove(ours);
  ASSERT_TRUE(word.error.empty() && mine.error.empty()) << word.error << mine.error;
  std::map<std::string, std::u16string> wordStyles, myStyles;
  poiParagraphs(testing::fromUtf8(word.output), wordStyles);
  poiParagraphs(testing::fromUtf8(mine.output), myStyles);
  for (const char* key :
       {"style 0", "style 10", "style 11", "style 12", "font 0", "font 1", "font 2"}) {
    ASSERT_FALSE(wordStyles[key].empty()) << key;
    EXPECT_TRUE(sameText(wordStyles[key], myStyles[key])) << key;
  }
}

}  // namespace
}  // namespace plexidune::formats::doc
