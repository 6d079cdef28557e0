// Groups nested as deep as any program that writes them goes: --all-text reads the text at
// the bottom of every level, and a deck nested deeper than the reader follows is converted
// without a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "converter_run.h"
#include "ppt/presentation_builder.h"
#include "support/corpus.h"

namespace plexidune::testing {
namespace {

namespace ppt = formats::ppt::testing;

// One slide: a text box "level k" inside each of `depth` groups nested one in another.
ppt::ByteVector nestedDeck(int depth) {
  auto box = [](std::uint32_t id, const std::u16string& text) {
    return ppt::shape(
        {ppt::fsp(202, id, 0xA00), ppt::clientTextbox({ppt::textHeader(), ppt::textChars(text)})});
  };
  ppt::ByteVector inner = box(5000, u"bottom");
  for (int level = depth; level >= 1; --level) {
    const std::string label = "level " + std::to_string(level);
    inner = ppt::groupOf({ppt::shape({ppt::fsp(0, 2000 + level, 0x201)}),
                          box(3000 + level, std::u16string(label.begin(), label.end())), inner});
  }
  ppt::DocumentStream stream;
  stream.put(1,
             ppt::containerOf(0x03E8, {ppt::documentAtom(1),
                                       ppt::containerOf(0x0FF0, {ppt::slidePersist(10, 256)}, 0)}));
  stream.put(10, ppt::slideContainer(0, ppt::drawing({inner})));
  stream.saveEdit(1);
  return ppt::compoundFile(stream.bytes, ppt::currentUser(stream.lastEdit));
}

TEST_F(ConverterTest, AllTextReadsTheTextOfGroupsNestedAThousandDeep) {
  if (!have("catdoc"))
    PLEXIDUNE_MISSING("catdoc is not installed (scripts/deps.sh test installs it)");
  for (const int depth : {40, 1000}) {
    SCOPED_TRACE(depth);
    const fs::path deck = dir_ / ("deep" + std::to_string(depth) + ".ppt");
    const ppt::ByteVector bytes = nestedDeck(depth);
    std::ofstream(deck, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const Outcome o = run(std::string(PLEXIDUNE_CONVERTER) + " --all-text " + quote(deck));
    ASSERT_EQ(o.status, 0) << o.err;
    const Outcome text = run("catdoc -d utf-8 -w " + quote(deck.string() + ".Plexidune.doc"));
    for (const int level : {1, depth / 2, depth})
      EXPECT_EQ(occurrences(text.out, "level " + std::to_string(level) + "\n"), 1) << level;
    EXPECT_EQ(occurrences(text.out, "bottom"), 1);
  }
}

TEST_F(ConverterTest, GroupsNestedBeyondWhatIsFollowedAreConvertedWithoutACrash) {
  const fs::path deck = dir_ / "deeper.ppt";
  const ppt::ByteVector bytes = nestedDeck(3000);
  std::ofstream(deck, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const Outcome o = run(std::string(PLEXIDUNE_CONVERTER) + " --all-text " + quote(deck));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(fs::exists(deck.string() + ".Plexidune.doc"));
}

}  // namespace
}  // namespace plexidune::testing
