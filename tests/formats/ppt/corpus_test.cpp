// Every presentation of the shared corpus is read or refused with its expected verdict,
// and a handful of them read exactly as checked against an independent reader.
#include "support/corpus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "formats/ppt/presentation_reader.h"

namespace plexidune::formats::ppt {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = plexidune::testing::corpusFolder();
const fs::path kExpected = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "expected";

// The files meant to be refused; every other file of the corpus must be read.
const std::map<std::string, Refusal> kRefused = {
    {"Password_Protected-56-hello.ppt", Refusal::Encrypted},
    {"Password_Protected-hello.ppt", Refusal::Encrypted},
    {"Password_Protected-np-hello.ppt", Refusal::Encrypted},
    {"ppt_with_png_encrypted.ppt", Refusal::Encrypted},
    // Password-protected OOXML packages inside a compound file.
    {"clusterfuzz-testcase-minimized-POIFuzzer-5429732352851968.ppt", Refusal::Encrypted},
    {"clusterfuzz-testcase-minimized-POIFuzzer-5681320547975168.ppt", Refusal::Encrypted},
    {"clusterfuzz-testcase-minimized-POIFuzzer-6411649193738240.ppt", Refusal::Encrypted},
    {"clusterfuzz-testcase-minimized-POIHSLFFuzzer-4838893004128256.ppt", Refusal::Encrypted},
    {"clusterfuzz-testcase-minimized-POIHSLFFuzzer-5231088823566336.ppt", Refusal::Encrypted},
    // Broken beyond reading: no usable edit, or a storage where the document should be.
    // (POIHSLFFuzzer-6360479850954752 and -6710128412590080 have no usable edit either, but
    // their persist directories and documents are sound, and they are read from them.)
    {"clusterfuzz-testcase-minimized-POIHSLFFuzzer-6416153805979648.ppt", Refusal::Damaged},
    {"clusterfuzz-testcase-minimized-POIHSLFFuzzer-6614960949821440.ppt", Refusal::Damaged},
};

std::vector<std::byte> load(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::byte> out(bytes.size());
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

std::string utf8(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c == '\r')
      out += "\\r";
    else if (c == '\v')
      out += "\\v";
    else if (c == '\t')
      out += "\\t";
    else if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0x800)
      out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    else if (c < 0x10000)
      out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    else
      out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
              char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
  }
  return out;
}

// The texts a reader of the presentation sees, one line per shape that has any.
void describe(const std::vector<Shape>& shapes, const std::string& indent, std::string& out) {
  for (const Shape& shape : shapes) {
    if (shape.table) {
      out += indent + "TABLE " + std::to_string(shape.table->rows) + "x" +
             std::to_string(shape.table->columns) + "\n";
      for (const TableCell& cell : shape.table->cells)
        out += indent + "  [" + std::to_string(cell.row) + "," + std::to_string(cell.column) + " " +
               std::to_string(cell.rowSpan) + "x" + std::to_string(cell.columnSpan) + "] " +
               utf8(cell.text) + "\n";
    } else if (shape.hasTextFrame && !shape.text.empty()) {
      out += indent + utf8(shape.text) + "\n";
    }
  }
}

std::string describe(const Presentation& presentation) {
  std::string out;
  for (std::size_t i = 0; i < presentation.slides.size(); ++i) {
    const Slide& slide = presentation.slides[i];
    out += "slide " + std::to_string(i + 1) + (slide.hidden ? " hidden" : "") + "\n";
    describe(slide.shapes, "  ", out);
    if (slide.hasNotes) {
      out += "  notes\n";
      describe(slide.notesShapes, "    ", out);
    }
  }
  return out;
}

TEST(Corpus, EveryFileIsReadOrRefusedAsExpected) {
  PLEXIDUNE_REQUIRE_CORPUS();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    if (entry.path().extension() != ".ppt") continue;
    ++files;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    auto bytes = load(entry.path());
    auto presentation = readPresentation(Bytes(bytes.data(), bytes.size()));
    auto refused = kRefused.find(name);
    if (refused == kRefused.end()) {
      EXPECT_TRUE(presentation.ok()) << presentation.error().message;
    } else {
      ASSERT_FALSE(presentation.ok());
      EXPECT_EQ(presentation.error().code, static_cast<int>(refused->second))
          << presentation.error().message;
      EXPECT_FALSE(presentation.error().message.empty());
    }
  }
  EXPECT_GT(files, 0) << "the corpus folder holds no .ppt files";
}

// A caller that reads only the bytes presentationSize asks for, or only the parts of them
// the reader asks for, as the presentation program does from disk, gets every file's
// verdict and model unchanged.
TEST(Corpus, TheSizeFromTheHeaderIsAllTheReaderNeeds) {
  if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    if (entry.path().extension() != ".ppt") continue;
    SCOPED_TRACE(entry.path().filename().string());
    auto bytes = load(entry.path());
    const Bytes whole(bytes.data(), bytes.size());
    auto size = presentationSize(whole.first(std::min<std::size_t>(whole.size(), 512)));
    auto fromWhole = readPresentation(whole);
    if (!size) {
      ASSERT_FALSE(fromWhole.ok());
      EXPECT_EQ(size.error().code, fromWhole.error().code);
      continue;
    }
    const Bytes part = whole.first(std::min<std::uint64_t>(whole.size(), *size));
    auto fromPart = readPresentation(part);
    // And as the presentation program reads from disk: only the parts the reader asks for.
    cfb::SectorLoader loader(part.size(), [&](std::byte* into, std::size_t n, std::uint64_t at) {
      std::copy_n(part.begin() + static_cast<std::ptrdiff_t>(at), n, into);
      return n;
    });
    auto asNeeded = readPresentation(loader);
    EXPECT_LE(loader.bytesRead(), part.size());
    for (auto* read : {&fromPart, &asNeeded}) {
      ASSERT_EQ(read->ok(), fromWhole.ok());
      if (fromWhole.ok())
        EXPECT_EQ(describe(**read), describe(*fromWhole));
      else
        EXPECT_EQ(read->error().message, fromWhole.error().message);
    }
  }
}

// Files whose texts were checked against Apache POI's reader: Chinese text, tables with
// merged cells, notes, files saved incrementally several edits deep, placeholders filled
// from the slide list, slide-number fields and footer placeholders; and a PowerPoint 95
// deck, which POI does not read, checked against LibreOffice's reading.
class CorpusTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusTexts, MatchTheCheckedExpectation) {
  PLEXIDUNE_REQUIRE_CORPUS();
  const std::string name = GetParam();
  auto bytes = load(kCorpus / (name + ".ppt"));
  ASSERT_FALSE(bytes.empty()) << name << ".ppt is missing from the corpus";
  auto presentation = readPresentation(Bytes(bytes.data(), bytes.size()));
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  std::ifstream expected(kExpected / (name + ".txt"), std::ios::binary);
  ASSERT_TRUE(expected) << "no expectation for " << name;
  std::string text((std::istreambuf_iterator<char>(expected)), {});
  EXPECT_EQ(describe(*presentation), text);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTexts,
                         ::testing::Values("basic_test_ppt_file", "bullets", "54880_chinese",
                                           "54111", "bug60993", "45776",
                                           "bug58144-headers-footers-2007", "PPT95"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace plexidune::formats::ppt
