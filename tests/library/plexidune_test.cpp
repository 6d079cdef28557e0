// The library's interface as a developer uses it: decks opened from a path and from memory,
// the refusals in the converter's words, the slides' texts, tables and notes, and documents
// that are the converter's byte for byte.
#include <gtest/gtest.h>
#include <plexidune/plexidune.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "formats/doc/date_time.h"
#include "support/corpus.h"

namespace {

namespace fs = std::filesystem;
using plexidune::ConvertOptions;
using plexidune::Deck;
using plexidune::Format;
using plexidune::Status;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Now as a FILETIME, the clock a document's save time is written in.
std::uint64_t filetimeNow() {
  const auto since1970 = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return 116444736000000000ull + static_cast<std::uint64_t>(since1970.count()) * 10;
}

// The one thing two saves of one deck write differently is the moment of the save: as a
// FILETIME, and as Word's packed minutes. Both are zeroed here for any moment in
// [from, to], so that two documents saved then compare byte for byte in all the rest.
std::string withoutSaveTimes(std::string bytes, std::uint64_t from, std::uint64_t to) {
  std::set<std::uint32_t> minutes;
  for (std::uint64_t t = from - from % 600000000; t <= to; t += 600000000)
    minutes.insert(plexidune::formats::doc::packedDateTime(t));
  for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) {
    if (i + 8 <= bytes.size()) {
      std::uint64_t wide = 0;
      for (int b = 7; b >= 0; --b) wide = wide << 8 | static_cast<unsigned char>(bytes[i + b]);
      if (wide >= from && wide <= to) {
        std::memset(&bytes[i], 0, 8);
        continue;
      }
    }
    std::uint32_t packed = 0;
    for (int b = 3; b >= 0; --b) packed = packed << 8 | static_cast<unsigned char>(bytes[i + b]);
    if (minutes.contains(packed)) std::memset(&bytes[i], 0, 4);
  }
  return bytes;
}

fs::path fixture(const std::string& name) {
  return plexidune::testing::dataFolder() / "ppt" / name;
}

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("plexidune-library-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Whether two documents are the same but for the moment of their saves, both made since
  // the test began.
  bool sameDocument(const std::string& a, const std::string& b) {
    const std::uint64_t to = filetimeNow() + 10'000'000;
    return a.size() == b.size() &&
           withoutSaveTimes(a, began_, to) == withoutSaveTimes(b, began_, to);
  }

  // The converter's document for `deck`, made by the program itself.
  std::string convertersDocument(const fs::path& deck, const std::string& flags) {
    const fs::path out = folder_ / "converter";
    const std::string command = std::string("'") + PLEXIDUNE_CONVERTER + "' -q " + flags + " -o '" +
                                out.string() + "' '" + deck.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path document = out / (deck.filename().string() + ".Plexidune.doc");
    std::string bytes = readFile(document);
    fs::remove_all(out);
    return bytes;
  }

  fs::path folder_;
  std::uint64_t began_ = filetimeNow() - 10'000'000;
};

TEST_F(LibraryTest, OpensFromAPathAndFromMemoryWithTheSameSlides) {
  const fs::path deck = fixture("two-slides.ppt");
  plexidune::Opened fromPath = Deck::open(deck.string());
  ASSERT_TRUE(fromPath) << fromPath.reason;
  EXPECT_EQ(fromPath.deck->path(), fs::absolute(deck).lexically_normal().string());
  plexidune::Opened fromMemory = Deck::fromBytes(readFile(deck), "two-slides.ppt");
  ASSERT_TRUE(fromMemory) << fromMemory.reason;
  EXPECT_EQ(fromMemory.deck->path(), "two-slides.ppt");

  for (const Deck* opened : {&*fromPath.deck, &*fromMemory.deck}) {
    const auto& slides = opened->slides();
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].number, 1);
    EXPECT_EQ(slides[1].number, 2);
    EXPECT_FALSE(slides[0].texts.empty());
    EXPECT_FALSE(slides[0].notes.empty()) << "the first slide's notes page holds text";
    EXPECT_TRUE(slides[1].notes.empty()) << "the second's is empty";
    EXPECT_TRUE(slides[0].tables.empty());
  }
  EXPECT_EQ(fromPath.deck->slides()[0].texts, fromMemory.deck->slides()[0].texts);
  EXPECT_EQ(fromPath.deck->slides()[0].notes, fromMemory.deck->slides()[0].notes);
}

TEST_F(LibraryTest, TextsTablesAndNotesOfASlide) {
  plexidune::Opened opened =
      Deck::open((fs::path(PLEXIDUNE_SOURCE_DIR) / "examples" / "sample.ppt").string());
  ASSERT_TRUE(opened) << opened.reason;
  const auto& first = opened.deck->slides().at(0);
  EXPECT_EQ(first.texts,
            (std::vector<std::string>{"\xE5\xB9\xBB\xE7\x81\xAF\xE7\x89\x87\xE6\x96\x87\xE5\xAD\x97"
                                      "\xE6\x8F\x90\xE5\x8F\x96 Plexidune sample",
                                      "English text on the first slide.\n\xE4\xB8\xAD\xE6\x96\x87"
                                      "\xEF\xBC\x9A\xE8\xAF\xB7\xE5\xB0\x86PPT\xE6\x96\x87\xE4\xBB"
                                      "\xB6\xE6\x8B\x96\xE5\x85\xA5\xE7\xAA\x97\xE5\x8F\xA3\xE3\x80"
                                      "\x82"}));
  EXPECT_EQ(first.notes.rfind("Speaker notes: ", 0), 0u) << first.notes;
}

TEST_F(LibraryTest, MergedCellsKeepTheirTextAtTheirTopLeftPosition) {
  plexidune::Opened opened = Deck::open(fixture("generated/tables.ppt").string());
  ASSERT_TRUE(opened) << opened.reason;
  const auto& slides = opened.deck->slides();
  ASSERT_FALSE(slides.empty());
  ASSERT_EQ(slides[0].tables.size(), 1u);
  const plexidune::Table& merged = slides[0].tables[0];
  ASSERT_EQ(merged.rows, 5);
  ASSERT_EQ(merged.columns, 3);
  const std::vector<std::string> grid = {
      "Wide heading", "",      "Right", "Tall", "B2", "C2", "",  "B3",
      "C3",           "Block", "",      "C4",   "",   "",   "C5"};
  EXPECT_EQ(merged.cells, grid);
  EXPECT_EQ(merged.cell(1, 2), "C2");
  // Paragraphs and line breaks inside a cell, and text beyond the basic plane.
  bool found = false;
  for (const auto& slide : slides)
    for (const auto& table : slide.tables)
      if (table.rows == 2 && table.columns == 2) {
        found = true;
        EXPECT_EQ(table.cell(0, 0), "One\vtwo");
        EXPECT_EQ(table.cell(0, 1), "Para A\nPara B");
        EXPECT_EQ(table.cell(1, 0), "");
        EXPECT_EQ(table.cell(1, 1).rfind("\xF0\x9F\x8E\x89 ", 0), 0u);
      }
  EXPECT_TRUE(found);
}

// A deck that cannot be read is refused in the words the converter prints, from a path
// and from memory alike, where the name is the caller's and not the private copy's.
TEST_F(LibraryTest, RefusesWhatIsNotAReadablePresentationSayingWhy) {
  std::ofstream(folder_ / "notes.ppt") << "These are notes, not a presentation.\n";
  const fs::path encrypted = plexidune::testing::corpusFolder() / "Password_Protected-hello.ppt";
  if (!fs::exists(encrypted)) PLEXIDUNE_MISSING("no corpus at " + encrypted.string());
  const struct {
    fs::path file;
    std::string reason;
  } cases[] = {
      {folder_ / "missing.ppt", ""},
      {folder_ / "notes.ppt", "the file is not a PowerPoint 97-2003 presentation."},
      {encrypted, "the file is password-protected."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    plexidune::Opened fromPath = Deck::open(c.file.string());
    EXPECT_EQ(fromPath.status, Status::NotRead);
    EXPECT_FALSE(fromPath.deck);
    EXPECT_EQ(fromPath.reason.rfind("PowerPoint could not open \"" + c.file.string() + "\": ", 0),
              0u)
        << fromPath.reason;
    EXPECT_TRUE(fromPath.reason.ends_with(c.reason)) << fromPath.reason;

    plexidune::Conversion converted = plexidune::convertFile(c.file.string());
    EXPECT_EQ(converted.status, Status::NotRead);
    EXPECT_EQ(converted.reason, fromPath.reason);
    EXPECT_TRUE(converted.document.empty());
    EXPECT_FALSE(fs::exists(c.file.string() + ".Plexidune.doc"));
    if (c.reason.empty()) continue;
    plexidune::Opened fromMemory = Deck::fromBytes(readFile(c.file), "deck.ppt");
    EXPECT_EQ(fromMemory.status, Status::NotRead);
    EXPECT_EQ(fromMemory.reason, "PowerPoint could not open \"deck.ppt\": " + c.reason);
  }
  // An empty name or folder is no presentation either.
  EXPECT_EQ(Deck::open("").status, Status::NotRead);
  EXPECT_EQ(Deck::open(folder_.string()).status, Status::NotRead);
}

// The library's documents are the converter's, byte for byte, with each of its options,
// whether the deck was opened from a path or from memory.
TEST_F(LibraryTest, WritesTheConvertersDocumentByteForByte) {
  const std::vector<fs::path> decks = {fixture("two-slides.ppt"), fixture("generated/tables.ppt"),
                                       fixture("generated/group-fields-breaks.ppt")};
  const struct {
    std::string flags;
    bool markers, allText;
  } modes[] = {{"", false, false}, {"--markers", true, false}, {"--all-text", false, true}};
  for (const fs::path& deck : decks)
    for (const auto& mode : modes) {
      SCOPED_TRACE(deck.filename().string() + " " + mode.flags);
      const std::string expected = convertersDocument(deck, mode.flags);
      ASSERT_FALSE(expected.empty());
      plexidune::Opened opened = Deck::open(deck.string());
      ASSERT_TRUE(opened) << opened.reason;
      ConvertOptions options;
      options.markers = mode.markers;
      options.allText = mode.allText;
      options.document = (folder_ / "from-path.doc").string();
      plexidune::Conversion done = opened.deck->convert(options);
      ASSERT_TRUE(done) << done.reason;
      EXPECT_EQ(done.message, "OK,All Done.");
      EXPECT_EQ(done.reason, "");
      EXPECT_EQ(done.document, options.document);
      EXPECT_EQ(done.slides, static_cast<int>(opened.deck->slides().size()));
      EXPECT_EQ(done.bytes, fs::file_size(options.document));
      EXPECT_TRUE(sameDocument(readFile(options.document), expected)) << "the document differs";

      plexidune::Opened inMemory = Deck::fromBytes(readFile(deck), deck.filename().string());
      ASSERT_TRUE(inMemory) << inMemory.reason;
      options.document = (folder_ / "from-memory.doc").string();
      done = inMemory.deck->convert(options);
      ASSERT_TRUE(done) << done.reason;
      EXPECT_TRUE(sameDocument(readFile(options.document), expected))
          << "the document from memory differs";
    }
}

TEST_F(LibraryTest, NamesTheDocumentBesideTheDeckAsTheConverterDoes) {
  fs::copy_file(fixture("two-slides.ppt"), folder_ / "talk.ppt");
  plexidune::Conversion done = plexidune::convertFile((folder_ / "talk.ppt").string());
  ASSERT_TRUE(done) << done.reason;
  EXPECT_EQ(done.document, (folder_ / "talk.ppt.Plexidune.doc").string());
  EXPECT_EQ(done.slides, 2);
  EXPECT_EQ(done.bytes, fs::file_size(done.document));
  EXPECT_TRUE(sameDocument(readFile(done.document), convertersDocument(folder_ / "talk.ppt", "")));
}

// What cannot be done as asked is refused before anything is read or written; a document
// that cannot be saved leaves nothing behind.
TEST_F(LibraryTest, RefusesOrFailsWithoutLeavingADocument) {
  const fs::path deck = fixture("two-slides.ppt");
  plexidune::Opened opened = Deck::open(deck.string());
  ASSERT_TRUE(opened);
  ConvertOptions docx;
  docx.format = Format::Docx;
  docx.document = (folder_ / "talk.docx").string();
  // Every format the converter's --to names is written, as the converter writes it.
  plexidune::Conversion done = opened.deck->convert(docx);
  EXPECT_EQ(done.status, Status::Ok) << done.reason;
  EXPECT_EQ(readFile(docx.document).substr(0, 2), "PK");
  EXPECT_EQ(done.bytes, fs::file_size(docx.document));
  fs::remove(docx.document);

  plexidune::Opened inMemory = Deck::fromBytes(readFile(deck));
  ASSERT_TRUE(inMemory);
  EXPECT_EQ(inMemory.deck->convert().status, Status::Refused);
  EXPECT_NE(inMemory.deck->convert().reason.find("name its document"), std::string::npos);

  ConvertOptions nowhere;
  nowhere.document = (folder_ / "no such folder" / "talk.doc").string();
  done = opened.deck->convert(nowhere);
  EXPECT_EQ(done.status, Status::NotSaved);
  EXPECT_FALSE(done.reason.empty());
  EXPECT_NE(done.message.find(done.reason), std::string::npos) << done.message;
  EXPECT_TRUE(done.document.empty());
  EXPECT_EQ(done.bytes, 0u);
  EXPECT_TRUE(fs::is_empty(folder_));
}

// The applications a conversion drives are the process's one set: threads that convert at
// once each get their own deck's document, none of them another's tables or a closed deck.
TEST_F(LibraryTest, ThreadsConvertingAtOnceEachGetTheirOwnDocument) {
  const std::vector<fs::path> decks = {fixture("generated/tables.ppt"), fixture("two-slides.ppt")};
  std::vector<std::string> expected;
  for (const fs::path& deck : decks) expected.push_back(convertersDocument(deck, ""));
  constexpr int kThreads = 6;
  std::vector<plexidune::Conversion> results(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      ConvertOptions options;
      options.document = (folder_ / (std::to_string(i) + ".doc")).string();
      results[i] = plexidune::convertFile(decks[i % 2].string(), options);
    });
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_TRUE(results[i]) << i << ": " << results[i].reason;
    EXPECT_TRUE(sameDocument(readFile(results[i].document), expected[i % 2])) << i;
  }
}

TEST(LibraryFormats, NamesAreTheConvertersToNames) {
  const struct {
    Format format;
    const char* name;
  } formats[] = {{Format::Doc, "doc"},   {Format::Docx, "docx"}, {Format::Txt, "txt"},
                 {Format::Html, "html"}, {Format::Odt, "odt"},   {Format::Md, "md"}};
  for (const auto& f : formats) {
    EXPECT_EQ(plexidune::formatName(f.format), f.name);
    EXPECT_EQ(plexidune::formatFromName(f.name), f.format);
  }
  EXPECT_FALSE(plexidune::formatFromName("DOC"));
  EXPECT_FALSE(plexidune::formatFromName("ppt"));
  EXPECT_TRUE(plexidune::formatAvailable(Format::Doc));
  EXPECT_EQ(plexidune::version(), PLEXIDUNE_VERSION_STRING);
  EXPECT_EQ(PLEXIDUNE_VERSION, 20000);
}

}  // namespace
