// SaveAs in the formats its FileFormat names: each number gives its own format, by name or
// by position, text in the Encoding asked for; a number or an encoding this Word does not
// write fails with Word's error, naming it, and writes nothing.
#include "office/word/save_format.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "word_test_support.h"

using namespace plexidune;
using namespace plexidune::automation;
using namespace plexidune::word::testing;
namespace fs = std::filesystem;

namespace {

class Folder {
 public:
  Folder() {
    path_ = fs::temp_directory_path() /
            ("word-formats-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  bool empty() const { return fs::is_empty(path_); }

 private:
  fs::path path_;
};

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::u16string u16(const fs::path& path) { return utf16(path.string()); }

ObjectRef documentWithText() {
  auto app = wordWithDocument();
  call(app, u"Selection.TypeText", {byValue(u"First\r\nZweite \u00FCber \u5B8B")});
  return get(app, u"ActiveDocument").toObject();
}

struct Saved {
  std::int32_t format;
  std::optional<std::int32_t> encoding;
  std::string starts;  // the file's first bytes
  bool needsPackages = false;
};

class SaveFormat : public ::testing::TestWithParam<Saved> {};

TEST_P(SaveFormat, EachNumberGivesItsFormatByNameAndByPosition) {
  const Saved& s = GetParam();
  Folder folder;
  auto document = documentWithText();
  const fs::path named = folder.path() / "named", positional = folder.path() / "positional";
  Arguments args{byValue(u16(named)).named(u"FileName"), byValue(s.format).named(u"FileFormat")};
  if (s.encoding) args.push_back(byValue(*s.encoding).named(u"Encoding"));
  const auto failure = failureOf([&] { call(document, u"SaveAs", std::move(args)); });
  if (s.needsPackages && failure.number == 4198) {
    // A build without the zip library says so, and writes nothing.
    EXPECT_NE(failure.description.find(u"not available in this build"), std::u16string::npos);
    EXPECT_TRUE(folder.empty());
    return;
  }
  ASSERT_EQ(failure.number, 0) << utf8(failure.description);
  EXPECT_EQ(contentsOf(named).rfind(s.starts, 0), 0u);
  // FileFormat is the second argument, Encoding the twelfth.
  Arguments byPosition{byValue(u16(positional)), byValue(s.format)};
  if (s.encoding) {
    for (int i = 2; i < 11; ++i) byPosition.push_back(byValue(Variant()));
    byPosition.push_back(byValue(*s.encoding));
  }
  call(document, u"SaveAs", std::move(byPosition));
  EXPECT_EQ(contentsOf(positional).rfind(s.starts, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SaveFormat,
    ::testing::Values(Saved{word::wdFormatDocument, {}, "\xD0\xCF\x11\xE0"},
                      // The system's code page is UTF-8 here.
                      Saved{word::wdFormatText,
                            {},
                            "\xEF\xBB\xBF"
                            "First\r\nZweite \xC3\xBC"
                            "ber "},
                      Saved{word::wdFormatUnicodeText,
                            {},
                            std::string("\xFF\xFE"
                                        "F\0i\0",
                                        6)},
                      Saved{word::wdFormatUnicodeText, word::msoEncodingUTF8,
                            "\xEF\xBB\xBF"
                            "First\r\n"},
                      Saved{word::wdFormatFilteredHTML, {}, "<!DOCTYPE html>"},
                      Saved{word::wdFormatXMLDocument, {}, "PK\x03\x04", true},
                      Saved{word::wdFormatDocumentDefault, {}, "PK\x03\x04", true},
                      Saved{word::wdFormatOpenDocumentText, {}, "PK\x03\x04", true},
                      Saved{word::plexiduneFormatMarkdown,
                            {},
                            "First\n\nZweite \xC3\xBC"
                            "ber"}),
    [](const auto& info) {
      return "Format" + std::to_string(info.param.format) +
             (info.param.encoding ? "Encoding" + std::to_string(*info.param.encoding) : "");
    });

TEST(SaveFormatRefused, AFormatOrEncodingThisWordDoesNotWriteFailsAndWritesNothing) {
  Folder folder;
  auto document = documentWithText();
  const struct {
    Arguments args;
    std::u16string says;
  } refused[] = {
      {{byValue(u16(folder.path() / "x.rtf")), byValue(std::int32_t{6})}, u"file format 6"},
      {{byValue(u16(folder.path() / "x.htm")), byValue(std::int32_t{8})}, u"file format 8"},
      {{byValue(u16(folder.path() / "x.txt")).named(u"FileName"),
        byValue(std::int32_t{7}).named(u"FileFormat"),
        byValue(std::int32_t{932}).named(u"Encoding")},
       u"encoding 932"},
  };
  for (auto r : refused) {
    const auto failure = failureOf([&] { call(document, u"SaveAs", std::move(r.args)); });
    EXPECT_EQ(failure.number, 4198);
    EXPECT_NE(failure.description.find(r.says), std::u16string::npos) << utf8(failure.description);
    EXPECT_NE(failure.description.find(u"Word cannot save"), std::u16string::npos);
  }
  EXPECT_TRUE(folder.empty());
  EXPECT_EQ(
      failureOf([&] {
        call(document, u"SaveAs", {byValue(u16(folder.path() / "y")), byValue(u"not a number")});
      }).number,
      13);
}

}  // namespace
