// A whole run with the program's own applications, from the launch to the outcome its host
// gets back: a deck that is read becomes a document named in the outcome, and decks that
// cannot be read say so in the outcome and leave no document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "conversion/convert_slides.h"
#include "conversion/document_name.h"
#include "conversion/launch.h"
#include "conversion/run.h"
#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "platform/automation/text.h"
#include "platform/clipboard/clipboard.h"
#include "platform/scripting/file_system_object.h"
#include "support/corpus.h"

using namespace plexidune;
namespace fs = std::filesystem;

namespace {

class SilentHost : public conversion::RunHost {
 public:
  bool markersWanted() override { return false; }
  float progressWidth() override { return width; }
  void setProgressWidth(float twips) override { width = twips; }
  void showMessage(const std::u16string& text) override { messages.push_back(text); }
  void endProgram() override { ++ends; }

  float width = 4050;
  std::vector<std::u16string> messages;
  int ends = 0;
};

class RunOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripting::registerFileSystemObject();
    word::registerWord();
    powerpoint::registerPowerPoint();
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("plexidune-run-outcome-" + std::to_string(random()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    powerpoint::endInstance();
    clipboard::setContent({});
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // One run of `deck`, copied into the test's folder under `name`.
  conversion::RunOutcome convert(const fs::path& deck, const std::string& name,
                                 const fs::path& document = {}) {
    const fs::path copy = folder_ / name;
    if (!deck.empty()) fs::copy_file(deck, copy);
    conversion::Run run;
    run.presentation = automation::fromPath(copy);
    run.document = document.empty() ? u"" : automation::fromPath(document);
    conversion::LaunchApplications(run);
    SilentHost host;
    const conversion::RunOutcome outcome = conversion::Convert(run, host);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.ends, 1);
    EXPECT_FALSE(run.wordApp) << "the run releases its applications";
    EXPECT_FALSE(run.powerPointApp);
    return outcome;
  }

  fs::path folder_;
};

TEST_F(RunOutcomeTest, ADeckThatIsReadBecomesTheDocumentTheOutcomeNames) {
  const fs::path deck = plexidune::testing::dataFolder() / "ppt/two-slides.ppt";
  if (!fs::exists(deck)) GTEST_SKIP() << "fixture missing: " << deck;
  const auto beside = convert(deck, "talk.ppt");
  EXPECT_EQ(beside.status, conversion::RunStatus::Converted);
  EXPECT_TRUE(beside.converted());
  EXPECT_EQ(beside.document,
            conversion::documentNameFor(automation::fromPath(folder_ / "talk.ppt")));
  EXPECT_TRUE(fs::is_regular_file(automation::toPath(beside.document)));

  fs::create_directory(folder_ / "out");
  const fs::path elsewhere = folder_ / "out" / "other name.doc";
  const auto asked = convert(deck, "again.ppt", elsewhere);
  EXPECT_TRUE(asked.converted());
  EXPECT_EQ(asked.document, automation::fromPath(elsewhere));
  EXPECT_TRUE(fs::is_regular_file(elsewhere));
  EXPECT_FALSE(fs::exists(folder_ / "again.ppt.Plexidune.doc"));
}

// What cannot be read is never "converted", whatever the message says, and writes nothing.
TEST_F(RunOutcomeTest, ADeckThatCannotBeReadIsNotReadAndLeavesNoDocument) {
  const fs::path garbage = folder_ / "source-garbage";
  std::ofstream(garbage) << "this is no presentation at all";
  struct Case {
    const char* what;
    fs::path deck;
    const char* reason;  // in the presentation program's words
  };
  std::vector<Case> cases = {
      {"not a compound file", garbage, "not a PowerPoint"},
      {"missing", fs::path(), "does not exist"},
  };
  const fs::path locked = plexidune::testing::corpusFolder() / "Password_Protected-hello.ppt";
  if (fs::exists(locked)) cases.push_back({"password-protected", locked, "password"});
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "deck" + std::to_string(n++) + ".ppt";
    const auto outcome = convert(c.deck, name);
    EXPECT_EQ(outcome.status, conversion::RunStatus::NotRead);
    EXPECT_FALSE(outcome.converted());
    ASSERT_TRUE(outcome.openFailure);
    EXPECT_NE(automation::utf8(*outcome.openFailure).find(c.reason), std::string::npos)
        << automation::utf8(*outcome.openFailure);
    EXPECT_TRUE(outcome.walked.empty());
    EXPECT_TRUE(outcome.document.empty());
    EXPECT_FALSE(fs::exists(folder_ / (name + ".Plexidune.doc")));
  }
}

// A document that cannot be saved: the walk ran, the outcome says why nothing was saved.
TEST_F(RunOutcomeTest, ADocumentThatCannotBeSavedIsNotSaved) {
  const fs::path deck = plexidune::testing::dataFolder() / "ppt/two-slides.ppt";
  if (!fs::exists(deck)) GTEST_SKIP() << "fixture missing: " << deck;
  const auto outcome = convert(deck, "talk.ppt", folder_ / "no such folder" / "talk.doc");
  EXPECT_EQ(outcome.status, conversion::RunStatus::NotSaved);
  EXPECT_FALSE(outcome.converted());
  ASSERT_TRUE(outcome.saveFailure);
  EXPECT_NE(automation::utf8(*outcome.saveFailure).find("does not exist"), std::string::npos)
      << automation::utf8(*outcome.saveFailure);
  EXPECT_EQ(outcome.walked, automation::fromPath(folder_ / "talk.ppt"));
  EXPECT_TRUE(outcome.document.empty());
}

}  // namespace
