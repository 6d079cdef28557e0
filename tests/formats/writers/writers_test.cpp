// Each writer on documents made to break it: text that is markup in the format, characters
// the format cannot hold, merged cells, holes, tables too wide for Word. What the writer
// wrote is read back by pandoc, python3-docx and LibreOffice, never by our own code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/html/html_writer.h"
#include "formats/markdown/markdown_writer.h"
#include "formats/text/text_writer.h"
#include "support/corpus.h"
#if PLEXIDUNE_PACKAGE_FORMATS
#include "formats/docx/docx_writer.h"
#include "formats/odt/odt_writer.h"
#endif

namespace plexidune::formats {
namespace {

namespace fs = std::filesystem;
using doc::Document;
using doc::Paragraph;
using doc::Table;
using doc::TableCell;

std::string run(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 65536> buffer;
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

bool have(const std::string& program) {
  int status = -1;
  run("command -v " + program + " >/dev/null", status);
  return status == 0;
}

std::string asString(const std::vector<std::byte>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class WritersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("plexidune-writers-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path save(const std::string& name, const std::vector<std::byte>& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // What `reader` reads in the file, in the lines the checker prints (see
  // tests/tools/document_formats_check.py); empty after a skip or a failure of the reader.
  std::string readBack(const std::string& reader, const fs::path& path) {
    const std::string tool = reader == "python-docx"   ? "/usr/bin/python3"
                             : reader == "libreoffice" ? "soffice"
                                                       : "pandoc";
    if (!have(tool)) {
      missing_ = tool + " is not installed";
      return {};
    }
    int status = -1;
    std::string out = run("/usr/bin/python3 '" + std::string(PLEXIDUNE_SOURCE_DIR) +
                              "/tests/tools/document_formats_check.py' read " + reader + " '" +
                              path.string() + "'",
                          status);
    EXPECT_EQ(status, 0) << reader << " could not read " << path;
    return out;
  }

  fs::path dir_;
  std::string missing_;
};

#define SKIP_IF_MISSING()                               \
  do {                                                  \
    if (!missing_.empty()) PLEXIDUNE_MISSING(missing_); \
  } while (0)

Document paragraphs(std::initializer_list<std::u16string> texts) {
  Document d;
  d.blocks.clear();
  for (const auto& t : texts) d.blocks.emplace_back(Paragraph{t});
  return d;
}

// Text that is markup somewhere: every word must come back as it was typed.
const std::initializer_list<std::u16string> kMarkup = {
    u"# not a heading",
    u"1. not a list",
    u"- not a list either",
    u"(1) nor this, A. nor this",
    u"*stars* _underscores_ [brackets](link) `code` ~~struck~~",
    u"<b>bold?</b> &amp; a < b > c \"quoted\" 'single'",
    u"a | pipe \\ backslash $dollars$ ^caret^ @cite",
    u"=== not an underline",
    u"> not a quote",
    u"+ plus",
};

TEST_F(WritersTest, MarkupInTheTextIsTextInEveryFormat) {
  const Document d = paragraphs(kMarkup);
  std::string expected = "words";
  for (const auto& p : kMarkup) {
    std::string s(p.begin(), p.end());  // ASCII
    std::size_t from = 0;
    while (from < s.size()) {
      const std::size_t space = s.find(' ', from);
      expected += " " + s.substr(from, space - from);
      if (space == std::string::npos) break;
      from = space + 1;
    }
  }
  const fs::path html = save("markup.html", html::writeHtml(d, {}));
  const fs::path md = save("markup.md", markdown::writeMarkdown(d));
  for (const auto& [reader, path] : {std::pair{"html", html},
                                     {"gfm", md},
                                     {"commonmark", md},
                                     {"markdown-smart-markdown_in_html_blocks", md}}) {
    const std::string read = readBack(reader, path);
    SKIP_IF_MISSING();
    EXPECT_EQ(read, expected + "\n") << reader;
  }
}

// Characters each format must carry or mend: a tab, line breaks (one at the end), runs of
// spaces, a control character, a character beyond the BMP, an unpaired surrogate.
const std::u16string kHard = u"a\tb  c   d\vsecond line\v\x01x \xD842\xDF9F \xD800z";

TEST_F(WritersTest, TextKeepsTabsBreaksAndMendsWhatNoTextCanHold) {
  Document d = paragraphs({kHard, u"\u5B8B\u4F53 and Latin"});
  const std::string utf8 = asString(text::writeText(d, text::TextEncoding::Utf8));
  EXPECT_EQ(utf8,
            "\xEF\xBB\xBF"
            "a\tb  c   d\r\nsecond line\r\n x \xF0\xA0\xAE\x9F \xEF\xBF\xBDz\r\n"
            "\xE5\xAE\x8B\xE4\xBD\x93 and Latin\r\n");
  const std::string utf16 = asString(
      text::writeText(paragraphs({u"\xD842\xDF9F"}), text::TextEncoding::Utf16LittleEndian));
  EXPECT_EQ(utf16, std::string("\xFF\xFE\x42\xD8\x9F\xDF\r\0\n\0", 10));
}

#if PLEXIDUNE_PACKAGE_FORMATS
TEST_F(WritersTest, PackagesKeepTabsBreaksAndSpacesAsWordAndLibreOfficeRead) {
  const Document d = paragraphs({kHard, u"  leading and trailing  ", u""});
  doc::DocumentInfo info;
  info.title = u"T\u00EDtulo <&>";
  info.author = u"\u4F5C\u8005";
  const auto docx = docx::writeDocx(d, info);
  ASSERT_TRUE(docx) << docx.error().message;
  const std::string read = readBack("python-docx", save("hard.docx", *docx));
  SKIP_IF_MISSING();
  EXPECT_EQ(read,
            "paragraph \"a\\tb  c   d\\nsecond line\\n x \xF0\xA0\xAE\x9F \xEF\xBF\xBDz\"\n"
            "paragraph \"  leading and trailing  \"\n"
            "paragraph \"\"\n");
  const auto odt = odt::writeOdt(d, info);
  ASSERT_TRUE(odt) << odt.error().message;
  const std::string lines = readBack("libreoffice", save("hard.odt", *odt));
  SKIP_IF_MISSING();
  EXPECT_EQ(lines,
            "line \"a\\tb  c   d\"\nline \"second line\"\n"
            "line \" x \xF0\xA0\xAE\x9F \xEF\xBF\xBDz\"\n"
            "line \"  leading and trailing  \"\nline \"\"\n");
}
#endif

// A 3 x 4 grid: a 2 x 2 cell at the top left, a cell spanning two rows at the right, a
// cell spanning two columns below, and a hole (no cell) at the bottom left.
Document mergedTable() {
  Table t;
  t.rows = 3;
  t.columns = 4;
  t.columnWidths = {1000, 2000, 3000, 1500};
  auto cell = [](int r, int c, int rs, int cs, std::u16string text) {
    TableCell x;
    x.row = r, x.column = c, x.rowSpan = rs, x.columnSpan = cs;
    x.paragraphs = {Paragraph{std::move(text)}};
    return x;
  };
  t.cells = {cell(0, 0, 2, 2, u"big"), cell(0, 2, 1, 1, u"c"),    cell(0, 3, 2, 1, u"tall"),
             cell(1, 2, 1, 1, u"d"),   cell(2, 1, 1, 2, u"wide"), cell(2, 3, 1, 1, u"e")};
  Document d;
  d.blocks.clear();
  d.blocks.emplace_back(Paragraph{u"before"});
  d.blocks.emplace_back(Boxed<Table>(std::move(t)));
  d.blocks.emplace_back(Paragraph{u"after"});
  return d;
}

const char kMergedShape[] =
    "row 2x2 big | 1x1 c | 2x1 tall\n"
    "row 1x1 d\n"
    "row 1x1  | 1x2 wide | 1x1 e\n";

TEST_F(WritersTest, MergedCellsAndHolesKeepTheirGridInHtmlAndMarkdown) {
  const Document d = mergedTable();
  const fs::path html = save("merged.html", html::writeHtml(d, {}));
  const fs::path md = save("merged.md", markdown::writeMarkdown(d));
  for (const auto& [reader, path] :
       {std::pair{"html", html}, {"gfm", md}, {"markdown-smart-markdown_in_html_blocks", md}}) {
    const std::string read = readBack(reader, path);
    SKIP_IF_MISSING();
    EXPECT_EQ(read, std::string("words before big c tall d wide e after\ntable\n") + kMergedShape)
        << reader;
  }
  // Word's text: one tab between cells, a merged cell one cell, an empty one for each row a
  // cell spans below its first, and for the hole.
  EXPECT_EQ(asString(text::writeText(d, text::TextEncoding::Utf8)),
            "\xEF\xBB\xBF"
            "before\r\nbig\tc\ttall\r\n\td\t\r\n\twide\te\r\nafter\r\n");
}

#if PLEXIDUNE_PACKAGE_FORMATS
TEST_F(WritersTest, MergedCellsAndWidthsInTheDocxGrid) {
  const auto docx = docx::writeDocx(mergedTable(), {});
  ASSERT_TRUE(docx) << docx.error().message;
  const fs::path path = save("merged.docx", *docx);
  const std::string read = readBack("python-docx", path);
  SKIP_IF_MISSING();
  // The widths fit the text width (8306 twips), so they stay as they are.
  EXPECT_EQ(read, std::string("paragraph \"before\"\ntable widths 1000 2000 3000 1500\n") +
                      kMergedShape + "grid 4 4 4\nparagraph \"after\"\n");
  const std::string pandoc = readBack("docx", path);
  SKIP_IF_MISSING();
  EXPECT_EQ(pandoc, std::string("words before big c tall d wide e after\ntable\n") + kMergedShape);
}
#endif

TEST_F(WritersTest, APlainTableIsAPipeTableAndAnyOtherHtml) {
  auto table = [](std::vector<std::u16string> texts, int columns) {
    Table t;
    t.columns = columns;
    t.rows = static_cast<int>(texts.size()) / columns;
    for (std::size_t i = 0; i < texts.size(); ++i)
      t.cells.push_back({static_cast<int>(i) / columns,
                         static_cast<int>(i) % columns,
                         1,
                         1,
                         {Paragraph{texts[i]}}});
    Document d;
    d.blocks.clear();
    d.blocks.emplace_back(Boxed<Table>(std::move(t)));
    d.blocks.emplace_back(Paragraph{});
    return asString(markdown::writeMarkdown(d));
  };
  EXPECT_EQ(table({u"a|b", u"c", u"", u"d"}, 2), "| a\\|b | c |\n| --- | --- |\n|  | d |\n");
  // A line break in a cell, and a first row with no text, which would be taken for no header.
  EXPECT_EQ(table({u"a\vb", u"c"}, 2).rfind("<table", 0), 0u);
  EXPECT_EQ(table({u"", u"", u"x", u"y"}, 2).rfind("<table", 0), 0u);
}

TEST_F(WritersTest, ATableWiderThanWordsRowsIsFoldedAsInTheDoc) {
  Table t;
  t.rows = 1;
  t.columns = 70;
  for (int c = 0; c < 70; ++c)
    t.cells.push_back({0, c, 1, 1, {Paragraph{u"c" + std::u16string(1, u'0' + c % 10)}}});
  Document d;
  d.blocks.clear();
  d.blocks.emplace_back(Boxed<Table>(std::move(t)));
  d.blocks.emplace_back(Paragraph{});
  const std::string read = readBack("html", save("wide.html", html::writeHtml(d, {})));
  SKIP_IF_MISSING();
  const std::size_t row = read.find("\nrow ");
  ASSERT_NE(row, std::string::npos) << read;
  int cells = 1;
  for (std::size_t at = read.find(" | ", row); at != std::string::npos;
       at = read.find(" | ", at + 1))
    ++cells;
  EXPECT_EQ(cells, 63);
  // The last cell holds the columns from the 63rd on.
  EXPECT_NE(read.find("| 1x1 c2 c3 c4 c5 c6 c7 c8 c9\n"), std::string::npos) << read;
}

}  // namespace
}  // namespace plexidune::formats
