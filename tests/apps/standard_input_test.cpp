// A presentation from standard input ("-"), as a pipeline gives one: converted by its
// content, its document under -o or its text on standard output, nothing left behind in
// the temporary folder, and a clear failure where its document has nowhere to go.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter_run.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

TEST_F(ConverterTest, APresentationFromStandardInputIsConvertedByItsContent) {
  const fs::path fixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";
  const fs::path temporary = dir_ / "tmp";
  fs::create_directories(temporary);
  const std::string converter =
      "TMPDIR=" + quote(temporary) + " " + std::string(PLEXIDUNE_CONVERTER);

  Outcome o = run(converter + " -o " + quote(dir_ / "out") + " - <" + quote(fixture));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(fs::is_regular_file(dir_ / "out" / "standard-input.Plexidune.doc"));

  const Outcome piped = run(converter + " --to txt --stdout - <" + quote(fixture));
  const Outcome named = run(converter + " --to txt --stdout " + quote(fixture));
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_NE(piped.out.find("Notes of slide one"), std::string::npos) << piped.out;
  EXPECT_EQ(piped.out, named.out);

  o = run(converter + " - <" + quote(fixture));
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("needs -o DIR or --stdout"), std::string::npos) << o.err;
  o = run("echo not a deck | " + converter + " -o " + quote(dir_ / "out") + " -");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("-: not a PowerPoint"), std::string::npos) << o.err;
  o = run(converter + " --files-from - - </dev/null");
  EXPECT_EQ(o.status, 2) << o.err;

  EXPECT_TRUE(fs::is_empty(temporary)) << "a temporary was left behind";
}
