// What a converted deck looks like on the page, as LibreOffice lays the document out: each
// pasted table keeps its columns' proportions on the slide, on an A4 page.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "converter_run.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;

double inches(const std::string& length) {
  if (length.ends_with("in")) return std::stod(length);
  if (length.ends_with("cm")) return std::stod(length) / 2.54;
  ADD_FAILURE() << "unexpected unit: " << length;
  return 0;
}

// Each table's column widths in inches, in the order of the document.
std::vector<std::vector<double>> columnWidths(const std::string& xml) {
  std::map<std::string, double> styles;
  const std::regex style(
      "<style:style style:name=\"([^\"]+)\" style:family=\"table-column\">\\s*"
      "<style:table-column-properties[^>]*style:column-width=\"([^\"]+)\"");
  for (std::sregex_iterator m(xml.begin(), xml.end(), style), end; m != end; ++m)
    styles[(*m)[1]] = inches((*m)[2]);
  std::vector<std::vector<double>> tables;
  const std::regex token("<table:table |<table:table-column table:style-name=\"([^\"]+)\"");
  for (std::sregex_iterator m(xml.begin(), xml.end(), token), end; m != end; ++m) {
    if (!(*m)[1].matched)
      tables.emplace_back();
    else if (!tables.empty())
      tables.back().push_back(styles[(*m)[1]]);
  }
  return tables;
}

class DocumentLayout : public ConverterTest {};

TEST_F(DocumentLayout, TablesKeepTheirProportionsOnTheSlide) {
  if (!have("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  // The first slide's table is 24 cm wide (3, 6 and 15 cm), wider than the page's text;
  // the second's 6 cm (1.5 and 4.5 cm).
  const fs::path ppt =
      copy(fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "generated" / "table-proportions.ppt");
  const Outcome o = run(kConverter + " " + quote(ppt));
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string xml =
      libreOfficeConversion(ppt.string() + ".Plexidune.doc", dir_, "fodt", "fodt");
  const std::vector<std::vector<double>> tables = columnWidths(xml);
  ASSERT_EQ(tables.size(), 2u) << xml;

  const double textWidth = (11906.0 - 2 * 1800) / 1440;  // A4 less 3.17 cm a side
  const std::vector<double> slideCentimetres[] = {{3, 6, 15}, {1.5, 4.5}};
  const double scale[] = {textWidth / (24 / 2.54), 1};  // only the wide one is scaled
  for (std::size_t t = 0; t < tables.size(); ++t) {
    SCOPED_TRACE("table " + std::to_string(t + 1));
    ASSERT_EQ(tables[t].size(), slideCentimetres[t].size());
    for (std::size_t c = 0; c < tables[t].size(); ++c) {
      const double expected = slideCentimetres[t][c] / 2.54 * scale[t];
      EXPECT_NEAR(tables[t][c], expected, expected * 0.01) << "column " << c;
    }
  }
  std::smatch page;
  ASSERT_TRUE(std::regex_search(
      xml, page, std::regex("fo:page-width=\"([^\"]+)\" fo:page-height=\"([^\"]+)\"")));
  EXPECT_NEAR(inches(page[1]), 210 / 25.4, 0.01);
  EXPECT_NEAR(inches(page[2]), 297 / 25.4, 0.01);
}

}  // namespace
