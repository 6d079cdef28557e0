// The page, the tables' column widths and the document properties, as readers nobody here
// wrote see them: LibreOffice's flat ODF of the document, the `file` command and POI.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "formats/doc/document_writer.h"
#include "independent_readers.h"

namespace plexidune::formats::doc {
namespace {
namespace fs = std::filesystem;
using testing::Reader;

constexpr double kTwipsPerInch = 1440;
constexpr double kTextWidth = 11906 - 2 * 1800;  // A4 less Word's Chinese side margins

fs::path saved(const Document& document, const DocumentInfo& info, const std::string& name) {
  const fs::path path =
      fs::temp_directory_path() / ("plexidune-" + name + "-" + std::to_string(getpid()) + ".doc");
  const std::vector<std::byte> bytes = writeDocument(document, info).value();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A length of ODF ("1.25in", "2.54cm", "12pt") in twips.
double twips(const std::string& length) {
  const double value = std::stod(length);
  if (length.ends_with("in")) return value * kTwipsPerInch;
  if (length.ends_with("cm")) return value * kTwipsPerInch / 2.54;
  if (length.ends_with("mm")) return value * kTwipsPerInch / 25.4;
  if (length.ends_with("pt")) return value * 20;
  ADD_FAILURE() << "unknown unit: " << length;
  return 0;
}

std::string attribute(const std::string& element, const std::string& name) {
  std::smatch m;
  if (std::regex_search(element, m, std::regex(name + "=\"([^\"]*)\""))) return m[1];
  return {};
}

// Every table of the flat ODF, in order: the widths of its columns, in twips.
std::vector<std::vector<double>> tableColumnWidths(const std::string& xml) {
  std::map<std::string, double> styleWidths;
  const std::regex style(
      "<style:style style:name=\"([^\"]+)\" style:family=\"table-column\">\\s*"
      "<style:table-column-properties[^>]*style:column-width=\"([^\"]+)\"");
  for (std::sregex_iterator m(xml.begin(), xml.end(), style), end; m != end; ++m)
    styleWidths[(*m)[1]] = twips((*m)[2]);
  std::vector<std::vector<double>> tables;
  const std::regex token("<table:table |<table:table-column ([^>]*)>");
  for (std::sregex_iterator m(xml.begin(), xml.end(), token), end; m != end; ++m) {
    if (!(*m)[1].matched) {
      tables.emplace_back();
      continue;
    }
    const std::string attributes = (*m)[1];
    const double width = styleWidths[attribute(attributes, "table:style-name")];
    const std::string repeated = attribute(attributes, "table:number-columns-repeated");
    for (int i = 0; i < (repeated.empty() ? 1 : std::stoi(repeated)); ++i)
      tables.back().push_back(width);
  }
  return tables;
}

Table gridOf(int rows, int columns, std::vector<int> widths) {
  Table t{rows, columns, {}};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < t.columns; ++c) t.cells.push_back({r, c, 1, 1, {{u"x"}}});
  t.columnWidths = std::move(widths);
  return t;
}

struct WidthCase {
  const char* name;
  Table table;
  std::vector<double> shown;  // the column widths LibreOffice should show, in twips
};

std::vector<WidthCase> widthCases() {
  Table merged = gridOf(2, 3, {1000, 2000, 3000});
  merged.cells = {{0, 0, 2, 1, {{u"down"}}},
                  {0, 1, 1, 2, {{u"across"}}},
                  {1, 1, 1, 1, {{u"b"}}},
                  {1, 2, 1, 1, {{u"c"}}}};
  Table tooMany = gridOf(1, 70, std::vector<int>(70, 100));
  std::vector<double> tooManyShown(62, 100);
  tooManyShown.push_back(800);  // the last cell takes the columns Word has no room for
  return {
      {"NarrowerThanThePageKeepsItsSize", gridOf(2, 3, {1000, 2000, 3000}), {1000, 2000, 3000}},
      {"WiderThanThePageIsScaledToIt",
       gridOf(1, 3, {3000, 6000, 9000}),
       {kTextWidth / 6, kTextWidth / 3, kTextWidth / 2}},
      {"MergedCellsKeepTheGridsWidths", merged, {1000, 2000, 3000}},
      {"WithoutWidthsColumnsAreEqual", gridOf(1, 2, {}), {kTextWidth / 2, kTextWidth / 2}},
      {"WidthsThatDoNotFitTheGridAreIgnored",
       gridOf(1, 3, {500, 0, 500}),
       {kTextWidth / 3, kTextWidth / 3, kTextWidth / 3}},
      {"ColumnsPastWordsLimitFoldIntoTheLast", tooMany, tooManyShown},
  };
}

TEST(ColumnWidths, LibreOfficeShowsTheTablesProportions) {
  std::vector<WidthCase> cases = widthCases();
  Document document;
  document.blocks.clear();
  for (const WidthCase& c : cases) {
    document.blocks.push_back(c.table);
    document.blocks.push_back(Paragraph{u"between"});
  }
  const fs::path path = saved(document, {}, "column-widths");
  const testing::ReaderOutput out = testing::readWith(Reader::LibreOfficeFlatXml, path);
  fs::remove(path);
  if (out.missing) GTEST_SKIP() << *out.missing;
  ASSERT_TRUE(out.error.empty()) << out.error;
  const std::vector<std::vector<double>> tables = tableColumnWidths(out.output);
  ASSERT_EQ(tables.size(), cases.size());
  for (std::size_t t = 0; t < cases.size(); ++t) {
    SCOPED_TRACE(cases[t].name);
    ASSERT_EQ(tables[t].size(), cases[t].shown.size());
    for (std::size_t c = 0; c < tables[t].size(); ++c)
      EXPECT_NEAR(tables[t][c], cases[t].shown[c], cases[t].shown[c] * 0.01) << "column " << c;
  }
}

TEST(Page, IsTheA4PageOfWordForChinese) {
  const fs::path path = saved(Document{}, {}, "page");
  const testing::ReaderOutput out = testing::readWith(Reader::LibreOfficeFlatXml, path);
  fs::remove(path);
  if (out.missing) GTEST_SKIP() << *out.missing;
  ASSERT_TRUE(out.error.empty()) << out.error;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out.output, m,
                                std::regex("<style:page-layout-properties fo:page-width[^>]*>")));
  const std::string page = m[0];
  const std::map<std::string, double> expected = {
      {"fo:page-width", 11906},   {"fo:page-height", 16838}, {"fo:margin-top", 1440},
      {"fo:margin-bottom", 1440}, {"fo:margin-left", 1800},  {"fo:margin-right", 1800}};
  for (const auto& [name, value] : expected) {
    const std::string shown = attribute(page, name);
    ASSERT_FALSE(shown.empty()) << name << " in " << page;
    EXPECT_NEAR(twips(shown), value, 2) << name;
  }
}

std::string fileCommand(const fs::path& path) {
  FILE* pipe = popen(("file -b '" + path.string() + "' 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

struct PropertiesCase {
  const char* name;
  DocumentInfo info;
  bool shownByFile;  // `file` shows strings as bytes, dropping those beyond ASCII
};

const PropertiesCase kPropertiesCases[] = {
    {"Ascii", {u"Quarterly figures", u"Jane Doe", u"Plexidune", 0}, true},
    {"Latin1", {u"Café résumé", u"José Müller", u"Plexidune", 0}, false},
    {"Chinese", {u"季度报告", u"张三", u"Plexidune", 0}, false},
    {"WesternSignsBeyondLatin1", {u"Price in €", u"", u"Plexidune", 0}, false},
};

void PrintTo(const PropertiesCase& c, std::ostream* os) { *os << c.name; }

class DocumentProperties : public ::testing::TestWithParam<PropertiesCase> {};

TEST_P(DocumentProperties, EveryReaderShowsTheWholeNames) {
  const PropertiesCase& c = GetParam();
  const fs::path path = saved(Document{}, c.info, std::string("properties-") + c.name);
  const std::string file = fileCommand(path);
  const testing::ReaderOutput poi = testing::readWith(Reader::PoiHwpf, path);
  const testing::ReaderOutput libreOffice = testing::readWith(Reader::LibreOfficeFlatXml, path);
  fs::remove(path);

  if (file.empty()) {
    ADD_FAILURE() << "the file command did not run";
  } else {
    EXPECT_NE(file.find("Name of Creating Application: Plexidune,"), std::string::npos) << file;
    if (c.shownByFile) {
      EXPECT_NE(file.find("Title: " + testing::toUtf8(c.info.title) + ","), std::string::npos)
          << file;
      EXPECT_NE(file.find("Author: " + testing::toUtf8(c.info.author) + ","), std::string::npos)
          << file;
    }
  }
  if (!poi.missing) {
    ASSERT_TRUE(poi.error.empty()) << poi.error;
    for (const auto& [key, value] : std::map<std::string, std::u16string>{
             {"title", c.info.title.empty() ? u"null" : c.info.title},
             {"author", c.info.author.empty() ? u"null" : c.info.author},
             {"application", c.info.application}}) {
      const std::string line = "\n" + key + "|" + testing::toUtf8(value) + "\n";
      EXPECT_NE(poi.output.find(line), std::string::npos) << key << " in\n" << poi.output;
    }
  }
  if (!libreOffice.missing) {
    ASSERT_TRUE(libreOffice.error.empty()) << libreOffice.error;
    // LibreOffice keeps no creating application of a .doc (not even Word's own); it shows
    // the title and the author it read beside it.
    EXPECT_NE(libreOffice.output.find("<dc:title>" + testing::toUtf8(c.info.title) + "</dc:title>"),
              std::string::npos);
    if (!c.info.author.empty()) {
      EXPECT_NE(libreOffice.output.find("<meta:initial-creator>" + testing::toUtf8(c.info.author) +
                                        "</meta:initial-creator>"),
                std::string::npos);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Names, DocumentProperties, ::testing::ValuesIn(kPropertiesCases),
                         [](const ::testing::TestParamInfo<PropertiesCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace plexidune::formats::doc
