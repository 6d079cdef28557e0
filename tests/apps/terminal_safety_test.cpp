// The converter's words on a terminal and in pipes: a file name never steers the terminal or
// forges a line, a report that cannot be written is a failure, and a dumb terminal gets no
// line erasing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter_run.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;
const fs::path kFixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";

bool holdsControls(const std::string& text) {
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return true;
  return text.find("\xe2\x80\xae") != std::string::npos;
}

}  // namespace

TEST_F(ConverterTest, NamesWithControlSequencesReachNoTerminalRaw) {
  const std::string names[] = {"clear\x1b[2J.ppt", "clip\x1b]52;c;aGk=\x07.ppt",
                               "forged\nplexidune-convert: 0 failed.ppt", "back\rwards.ppt",
                               "bidi\xe2\x80\xaetpp.ppt"};
  for (const auto& name : names) copy(kFixture, name);
  // One that fails too, so that its name goes through the failure message.
  {
    std::ofstream junk(dir_ / "junk\x1b[31m.ppt");
    junk << "not a deck";
  }
  const Outcome o = run(kConverter + " " + quote(dir_) + "/*.ppt");
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_FALSE(holdsControls(o.out)) << o.out;
  EXPECT_FALSE(holdsControls(o.err)) << o.err;
  // Six names, six progress lines: a newline in a name forges none.
  EXPECT_EQ(occurrences(o.out, "\n["), 5) << o.out;
  EXPECT_NE(o.out.find("clear'$'\\033''[2J.ppt'"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("forged'$'\\n''plexidune-convert: 0 failed.ppt'"), std::string::npos);
  EXPECT_NE(o.err.find("junk'$'\\033''[31m.ppt'"), std::string::npos) << o.err;
  // The documents keep the names as they are.
  for (const auto& name : names) EXPECT_TRUE(fs::exists(dir_ / (name + ".Plexidune.doc"))) << name;
}

TEST_F(ConverterTest, AReportThatCannotBeWrittenIsAFailure) {
  const fs::path deck = copy(kFixture, "talk.ppt");
  const Outcome o = run(kConverter + " " + quote(deck) + " >/dev/full");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("could not write to standard output"), std::string::npos) << o.err;
  EXPECT_EQ(run(kConverter + " --help >/dev/full").status, 1);
}

TEST_F(ConverterTest, ADumbTerminalGetsPlainLinesAndNoErasing) {
  if (!have("script")) GTEST_SKIP() << "script (util-linux) is needed for a terminal";
  copy(kFixture, "one.ppt");
  copy(kFixture, "two.ppt");
  const std::string command =
      kConverter + " " + quote(dir_ / "one.ppt") + " " + quote(dir_ / "two.ppt");
  // `script` gives the converter a terminal on both of its outputs.
  const auto onTerminal = [&](const std::string& term) {
    return run("TERM=" + term + " script -qec " + quote(command) + " /dev/null");
  };
  const Outcome dumb = onTerminal("dumb");
  EXPECT_EQ(dumb.status, 0) << dumb.out;
  EXPECT_EQ(dumb.out.find("\x1b[K"), std::string::npos) << dumb.out;
  EXPECT_NE(dumb.out.find("[2/2] "), std::string::npos) << dumb.out;
  const Outcome smart = onTerminal("xterm");
  EXPECT_NE(smart.out.find("\x1b[K"), std::string::npos) << smart.out;
}
