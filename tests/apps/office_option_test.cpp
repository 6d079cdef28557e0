// --office on a system without COM: Plexidune's own applications are the only ones, so
// "installed" fails before any file is touched, and "auto" and "own" convert alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter_run.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;
const fs::path kFixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";

}  // namespace

TEST_F(ConverterTest, OfficeChoiceWithoutCom) {
  const fs::path ppt = copy(kFixture, "talk.ppt");
  const fs::path doc = dir_ / "talk.ppt.Plexidune.doc";
  const struct {
    const char* option;
    int status;
    const char* out;
    const char* err;  // a part of standard error; empty: nothing
  } cases[] = {
      {"--office=installed", 1, "", "Word and PowerPoint are not installed"},
      {"--office=auto", 0, "OK,All Done.\n", ""},
      {"--office=own", 0, "OK,All Done.\n", ""},
      {"--office=word", 2, "", "--office takes auto, installed or own, not \"word\""},
      {"--office=", 2, "", "--office takes auto, installed or own, not \"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    fs::remove(doc);
    const Outcome o = run(kConverter + " " + c.option + " " + quote(ppt));
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_EQ(o.out, c.out);
    if (*c.err)
      EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    else
      EXPECT_EQ(o.err, "");
    EXPECT_EQ(fs::exists(doc), c.status == 0);
  }
}
