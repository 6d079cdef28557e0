// Symbols typed in Symbol and Wingdings reach the document as the characters they show:
// the converter's document, read back by LibreOffice, holds them (see
// tests/formats/ppt/symbol_deck.h), in the default run and in --all-text alike.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "converter_run.h"
#include "ppt/symbol_deck.h"
#include "support/corpus.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;

class SymbolFonts : public ConverterTest {};

TEST_F(SymbolFonts, WritesTheCharactersTheSymbolsShow) {
  if (!have("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  // "Change Δ = √επ ✓📖", the Wingdings candle, which keeps its private-use code point, and
  // the slide number.
  const std::string shown =
      "Change \xCE\x94 = \xE2\x88\x9A\xCE\xB5\xCF\x80 \xE2\x9C\x93\xF0\x9F\x93\x96\xEF\x80\xA7 1";
  for (const char* options : {"", "--all-text"}) {
    SCOPED_TRACE(options);
    const fs::path ppt = dir_ / "symbols.ppt";
    const auto bytes = plexidune::formats::ppt::testing::symbolDeck();
    std::ofstream(ppt, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const Outcome o = run(kConverter + " -q " + options + " " + quote(ppt));
    ASSERT_EQ(o.status, 0) << o.err;
    const fs::path doc = ppt.string() + ".Plexidune.doc";
    EXPECT_EQ(libreOfficeParagraphs(doc, dir_), (std::vector<std::string>{shown, ""}));
    fs::remove(doc);
  }
}

// A real deck: its "greater than or equal" is Symbol's, the symbol font of its run.
TEST_F(SymbolFonts, ReadsTheSymbolsOfARealDeck) {
  PLEXIDUNE_REQUIRE_CORPUS();
  if (!have("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const fs::path ppt = copy(plexidune::testing::corpusFolder() / "49541_symbol_map.ppt");
  const Outcome o = run(kConverter + " -q --all-text " + quote(ppt));
  ASSERT_EQ(o.status, 0) << o.err;
  const auto paragraphs = libreOfficeParagraphs(ppt.string() + ".Plexidune.doc", dir_);
  ASSERT_FALSE(paragraphs.empty());
  EXPECT_EQ(paragraphs.front(),
            "\xE2\x89\xA5"
            "75 years");
}

}  // namespace
