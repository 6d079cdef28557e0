// The converter's --to and --stdout: the document's name and format, what SaveAs is asked
// for, and one document on standard output with nothing else there.
#include <gtest/gtest.h>

#include <regex>

#include "converter_run.h"

namespace plexidune::testing {
namespace {

const fs::path kFixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";
const std::string kConvert = PLEXIDUNE_CONVERTER;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Format {
  const char* to;
  const char* saveAs;  // the arguments SaveAs gets beyond FileName
  const char* magic;   // how the file starts
};

class OutputFormatTest : public ConverterTest, public ::testing::WithParamInterface<Format> {};

TEST_P(OutputFormatTest, NamesTheDocumentAfterItsFormatAndAsksSaveAsForIt) {
  const Format& f = GetParam();
  const fs::path ppt = copy(kFixture);
  const Outcome o = run(kConvert + " --trace --to " + f.to + " " + quote(ppt));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "OK,All Done.\n");
  const fs::path document = ppt.string() + ".Plexidune." + f.to;
  EXPECT_NE(o.err.find("call WordApp.ActiveDocument.SaveAs(FileName:=ByRef \"" + document.string() +
                       "\"" + f.saveAs + ") -> Empty"),
            std::string::npos)
      << o.err;
  const std::string bytes = slurp(document);
  EXPECT_EQ(bytes.rfind(f.magic, 0), 0u) << f.to;
  // OpenDocument's media type is the package's first part, stored, with no extra field, so
  // that it stands at a fixed place for whoever looks for it.
  if (std::string(f.to) == "odt") {
    EXPECT_EQ(bytes.substr(30, 47), "mimetypeapplication/vnd.oasis.opendocument.text");
  }
  // Only the document asked for is written.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 2);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, OutputFormatTest,
                         ::testing::Values(Format{"doc", "", "\xD0\xCF\x11\xE0"},
                                           Format{"docx", ", FileFormat:=12", "PK\x03\x04"},
                                           Format{"txt", ", FileFormat:=7, Encoding:=65001",
                                                  "\xEF\xBB\xBF"},
                                           Format{"html", ", FileFormat:=10", "<!DOCTYPE html>"},
                                           Format{"odt", ", FileFormat:=23", "PK\x03\x04"},
                                           Format{"md", ", FileFormat:=1000", ""}),
                         [](const auto& info) { return std::string(info.param.to); });

TEST_F(ConverterTest, StandardOutputHoldsTheDocumentAloneAndNothingIsLeftBehind) {
  const fs::path ppt = copy(kFixture);
  for (const char* to : {"txt", "html", "md"}) {
    const Outcome file = run(kConvert + " -q --to " + to + " " + quote(ppt));
    ASSERT_EQ(file.status, 0) << file.err;
    const std::string saved = slurp(ppt.string() + ".Plexidune." + to);
    fs::remove(ppt.string() + ".Plexidune." + to);
    // TMPDIR of the test's own, to see that the document's temporary folder goes.
    const fs::path temporary = dir_ / "tmp";
    fs::create_directory(temporary);
    const Outcome o = run("TMPDIR=" + quote(temporary) + " " + kConvert + " --stdout --to " + to +
                          " " + quote(ppt));
    ASSERT_EQ(o.status, 0) << o.err;
    // The same document but for the time it was made, which HTML's properties carry.
    const std::regex created("content=\"[0-9T:-]+Z\"");
    EXPECT_EQ(std::regex_replace(o.out, created, "content=\"\""),
              std::regex_replace(saved, created, "content=\"\""))
        << to;
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(fs::is_empty(temporary)) << to;
    EXPECT_FALSE(fs::exists(ppt.string() + ".Plexidune." + to));
  }
}

TEST_F(ConverterTest, AReaderThatStopsEarlyLeavesNoTemporaryBehind) {
  // A document larger than a pipe holds, so that the converter is still writing when the
  // reader goes and SIGPIPE ends it.
  const fs::path ppt = dir_ / "large.ppt";
  ASSERT_EQ(run(std::string(PLEXIDUNE_MAKE_DECK) + " 3000 " + quote(ppt)).status, 0);
  const fs::path temporary = dir_ / "tmp";
  fs::create_directory(temporary);
  const Outcome o = run("TMPDIR=" + quote(temporary) + " " + kConvert + " --stdout --to md " +
                        quote(ppt) + " | head -c 100");
  EXPECT_EQ(o.out.size(), 100u);
  EXPECT_TRUE(fs::is_empty(temporary));
}

TEST_F(ConverterTest, StandardOutputTakesOneDeckInATextFormat) {
  const fs::path ppt = copy(kFixture);
  const fs::path other = copy(kFixture, "other.ppt");
  const struct {
    std::string arguments;
    std::string says;
  } refused[] = {
      {"--stdout --to docx " + quote(ppt), "--stdout needs --to txt, html or md"},
      {"--stdout " + quote(ppt), "--stdout needs --to txt, html or md"},
      {"--stdout --to md " + quote(ppt) + " " + quote(other), "exactly one presentation"},
      {"--stdout --to md -r " + quote(dir_), "exactly one presentation"},
      {"--stdout --to md -o " + quote(dir_) + " " + quote(ppt), "exactly one presentation"},
      {"--to rtf " + quote(ppt), "--to takes doc, docx, txt, html, odt or md, not \"rtf\""},
  };
  for (const auto& r : refused) {
    const Outcome o = run(kConvert + " " + r.arguments);
    EXPECT_EQ(o.status, 2) << r.arguments;
    EXPECT_EQ(o.out, "") << r.arguments;
    EXPECT_NE(o.err.find(r.says), std::string::npos) << r.arguments << ": " << o.err;
  }
  // A deck that cannot be read: its reason on standard error, nothing on standard output.
  const Outcome o = run(kConvert + " --stdout --to txt " + quote(dir_ / "missing.ppt"));
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("missing.ppt"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace plexidune::testing
