// The compound file reader against files built to order and damaged on purpose.
#include "formats/cfb/compound_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "compound_file_builder.h"
#include "formats/cfb/sector_loader.h"

namespace plexidune::formats::cfb {
namespace {

using testing::CompoundFileBuilder;

std::vector<std::byte> pattern(std::size_t size, unsigned seed) {
  std::vector<std::byte> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = std::byte((i * 31 + seed * 7 + (i >> 9)) & 0xFF);
  return data;
}

Bytes span(const std::vector<std::byte>& bytes) { return Bytes(bytes.data(), bytes.size()); }

std::vector<std::byte> contents(const CompoundFileReader& reader, std::u16string_view path) {
  auto id = reader.findPath(path);
  EXPECT_TRUE(id.ok());
  if (!id.ok() || *id == CompoundFileReader::kNoEntry) return {};
  auto stream = reader.read(*id);
  EXPECT_TRUE(stream.ok()) << stream.error().message;
  if (!stream.ok()) return {};
  return {stream->bytes().begin(), stream->bytes().end()};
}

struct SizeCase {
  int version;
  std::size_t size;
  bool fragmented;
};

class StreamSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(StreamSizes, ReadBackAsWritten) {
  const SizeCase c = GetParam();
  CompoundFileBuilder builder(c.version);
  builder.addStream(0, u"Before", pattern(100, 1));
  builder.addStream(0, u"Data", pattern(c.size, 2), c.fragmented);
  builder.addStream(0, u"After", pattern(5000, 3));
  auto file = builder.build();
  auto reader = CompoundFileReader::open(span(file));
  ASSERT_TRUE(reader.ok()) << reader.error().message;
  EXPECT_EQ(contents(*reader, u"Data"), pattern(c.size, 2));
  EXPECT_EQ(contents(*reader, u"Before"), pattern(100, 1));
  EXPECT_EQ(contents(*reader, u"After"), pattern(5000, 3));
  auto stream = reader->read(*reader->find(0, u"Data"));
  ASSERT_TRUE(stream.ok());
  // Sectors laid end to end are handed out as they lie in the file.
  if (!c.fragmented && c.size >= 4096) {
    EXPECT_TRUE(stream->isView());
  }
  if (c.fragmented) {
    EXPECT_FALSE(stream->isView());
  }
}

INSTANTIATE_TEST_SUITE_P(CompoundFile, StreamSizes,
                         ::testing::Values(SizeCase{3, 0, false}, SizeCase{3, 1, false},
                                           SizeCase{3, 64, false}, SizeCase{3, 4095, false},
                                           SizeCase{3, 4096, false}, SizeCase{3, 70000, false},
                                           SizeCase{3, 70000, true}, SizeCase{4, 100, false},
                                           SizeCase{4, 4096, false}, SizeCase{4, 70001, true}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           return "v" + std::to_string(info.param.version) + "_" +
                                  std::to_string(info.param.size) +
                                  (info.param.fragmented ? "_fragmented" : "");
                         });

TEST(CompoundFileReader, FindsNamesCaseInsensitivelyAndByPath) {
  CompoundFileBuilder builder;
  auto pool = builder.addStorage(0, u"ObjectPool");
  auto object = builder.addStorage(pool, u"_1234");
  builder.addStream(object, u"\x01Ole", pattern(20, 4));
  for (char16_t c = u'A'; c <= u'L'; ++c)
    builder.addStream(0, std::u16string(1, c) + u"stream", pattern(30, c));
  builder.addStream(0, u"PowerPoint Document", pattern(9000, 5));
  auto file = builder.build();
  auto reader = CompoundFileReader::open(span(file));
  ASSERT_TRUE(reader.ok()) << reader.error().message;
  EXPECT_EQ(contents(*reader, u"powerpoint DOCUMENT"), pattern(9000, 5));
  EXPECT_EQ(contents(*reader, u"objectpool/_1234/\x01ole"), pattern(20, 4));
  EXPECT_EQ(contents(*reader, u"kSTREAM"), pattern(30, u'K'));
  EXPECT_EQ(*reader->findPath(u"ObjectPool/missing"), CompoundFileReader::kNoEntry);
  EXPECT_EQ(*reader->find(0, u"PowerPoint Documen"), CompoundFileReader::kNoEntry);
  auto children = reader->children(0);
  ASSERT_TRUE(children.ok());
  EXPECT_EQ(children->size(), 14u);
}

TEST(CompoundFileReader, FindsEntriesInAWronglyOrderedTree) {
  CompoundFileBuilder builder;
  builder.addStream(0, u"B", pattern(10, 1));
  builder.addStream(0, u"A", pattern(10, 2));
  auto file = builder.build();
  // The root's child becomes "A" whose right sibling is "B": a correct tree, but
  // swapping names makes it wrongly ordered, as some writers leave it.
  CompoundFileBuilder::put16(file, builder.directoryEntryOffset(1), u'Z');
  auto reader = CompoundFileReader::open(span(file));
  ASSERT_TRUE(reader.ok());
  EXPECT_NE(*reader->find(0, u"z"), CompoundFileReader::kNoEntry);
  EXPECT_NE(*reader->find(0, u"a"), CompoundFileReader::kNoEntry);
}

TEST(CompoundFileReader, ReadsFilesWhoseFatNeedsDifatSectors) {
  // Over 109 FAT sectors of 512 bytes (about 7 MB) the header's list is not enough.
  CompoundFileBuilder builder;
  builder.addStream(0, u"Big", pattern(8 * 1024 * 1024, 6), true);
  auto file = builder.build();
  ASSERT_GT(builder.fatSectors.size(), 109u);
  auto reader = CompoundFileReader::open(span(file));
  ASSERT_TRUE(reader.ok()) << reader.error().message;
  EXPECT_EQ(contents(*reader, u"Big"), pattern(8 * 1024 * 1024, 6));
}

TEST(CompoundFileReader, TellsOtherFilesApart) {
  struct Case {
    std::string bytes;
    CompoundFileRefusal expected;
  } cases[] = {
      {std::string("PK\x03\x04", 4) + std::string(600, 'x'), CompoundFileRefusal::ZipContainer},
      {std::string(600, 'x'), CompoundFileRefusal::NotCompoundFile},
      {"", CompoundFileRefusal::NotCompoundFile},
      {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, '\0'),
       CompoundFileRefusal::Damaged},
  };
  for (const Case& c : cases) {
    Bytes bytes(reinterpret_cast<const std::byte*>(c.bytes.data()), c.bytes.size());
    auto reader = CompoundFileReader::open(bytes);
    ASSERT_FALSE(reader.ok());
    EXPECT_EQ(reader.error().code, static_cast<int>(c.expected)) << reader.error().message;
    // The header alone is refused the same way.
    auto reach =
        CompoundFileReader::reachableSize(bytes.first(std::min<std::size_t>(512, bytes.size())));
    ASSERT_FALSE(reach.ok());
    EXPECT_EQ(reach.error().code, static_cast<int>(c.expected)) << reach.error().message;
  }
}

// What a caller reads from disk: the bytes the header says the allocation table reaches.
// They hold every stream, and whatever lies past them is never looked at.
TEST(CompoundFileReader, EverythingLiesWithinTheReachTheHeaderGives) {
  struct Case {
    const char* what;
    int version;
    std::size_t size;
  } cases[] = {
      {"512-byte sectors", 3, 70000},
      {"4096-byte sectors", 4, 70000},
      {"a FAT listed in DIFAT sectors", 3, 8 * 1024 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CompoundFileBuilder builder(c.version);
    builder.addStream(0, u"Small", pattern(100, 1));
    builder.addStream(0, u"Large", pattern(c.size, 2), true);
    auto file = builder.build();
    auto reach = CompoundFileReader::reachableSize(span(file).first(512));
    ASSERT_TRUE(reach.ok()) << reach.error().message;
    ASSERT_GE(*reach, file.size());

    auto longer = file;
    longer.resize(static_cast<std::size_t>(*reach) + 100000, std::byte{0xAB});
    for (Bytes bytes :
         {span(file).first(std::min<std::size_t>(*reach, file.size())), span(longer)}) {
      auto reader = CompoundFileReader::open(bytes);
      ASSERT_TRUE(reader.ok()) << reader.error().message;
      EXPECT_EQ(contents(*reader, u"Small"), pattern(100, 1));
      EXPECT_EQ(contents(*reader, u"Large"), pattern(c.size, 2));
    }
  }
}

// A file read from a disk as its reader needs it: every stream reads back as from memory,
// and a large stream nobody asks for (a presentation's pictures) is never read.
TEST(CompoundFileReader, AFileReadAsNeededReadsOnlyWhatIsAskedFor) {
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    CompoundFileBuilder builder(version);
    builder.addStream(0, u"Small", pattern(100, 1));
    builder.addStream(0, u"Large", pattern(3 * 1024 * 1024, 2), true);
    builder.addStream(0, u"Pictures", pattern(6 * 1024 * 1024, 3));
    builder.addStream(0, u"Medium", pattern(70000, 4));
    auto file = builder.build();
    std::size_t reads = 0;
    SectorLoader loader(file.size(), [&](std::byte* into, std::size_t count, std::uint64_t at) {
      ++reads;
      const std::size_t n = std::min<std::size_t>(count, file.size() - at);
      std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), n, into);
      return n;
    });
    auto reader = CompoundFileReader::open(loader);
    ASSERT_TRUE(reader.ok()) << reader.error().message;
    EXPECT_EQ(contents(*reader, u"Small"), pattern(100, 1));
    EXPECT_EQ(contents(*reader, u"Large"), pattern(3 * 1024 * 1024, 2));
    EXPECT_EQ(contents(*reader, u"Medium"), pattern(70000, 4));
    EXPECT_LT(loader.bytesRead(), file.size() - 5 * 1024 * 1024);
    // Asked again, nothing is read twice.
    const std::size_t before = reads;
    EXPECT_EQ(contents(*reader, u"Large"), pattern(3 * 1024 * 1024, 2));
    EXPECT_EQ(reads, before);
  }
}

// Another program may shorten the file while it is read: what it no longer holds reads as
// zeros, and nothing of the buffer is left unset.
TEST(CompoundFileReader, AFileThatShrinksWhileReadGivesZerosWhereItEnded) {
  CompoundFileBuilder builder(3);
  builder.addStream(0, u"Data", pattern(200000, 2));
  auto file = builder.build();
  auto whole = CompoundFileReader::open(span(file));
  ASSERT_TRUE(whole.ok());
  const auto id = *whole->find(0, u"Data");
  const std::size_t start = (std::size_t{whole->entries()[id].startSector} + 1) * 512;
  const std::size_t kept = start + 1000;
  bool shrunk = false;
  SectorLoader loader(file.size(), [&](std::byte* into, std::size_t count, std::uint64_t at) {
    const std::size_t end = shrunk ? kept : file.size();
    if (at >= end) return std::size_t{0};
    const std::size_t n = std::min<std::size_t>(count, end - at);
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), n, into);
    return n;
  });
  auto reader = CompoundFileReader::open(loader);
  ASSERT_TRUE(reader.ok()) << reader.error().message;
  shrunk = true;
  auto data = contents(*reader, u"Data");
  ASSERT_EQ(data.size(), 200000u);
  const auto expected = pattern(200000, 2);
  const std::size_t readable = std::min<std::size_t>(kept - start, data.size());
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(readable),
                         expected.begin()));
  // The middle of the stream, far from the header and the tables loaded by open, was read
  // only after the file had shrunk.
  EXPECT_EQ(data[100000], std::byte{0});
  EXPECT_NE(expected[100000], std::byte{0});
}

// A read the system refuses is an error value, not a throw: at the header it fails the
// opening, later it fails the stream that needed the bytes, and the loader keeps it for the
// caller, who may have read on.
TEST(CompoundFileReader, AReadTheSystemRefusesFailsTheStepThatNeededIt) {
  CompoundFileBuilder builder(3);
  builder.addStream(0, u"Data", pattern(200000, 2));
  auto file = builder.build();
  std::uint64_t refusedFrom = 0;  // reads reaching this offset fail
  const auto readAt = [&](std::byte* into, std::size_t count,
                          std::uint64_t at) -> formats::Result<std::size_t> {
    if (at + count > refusedFrom) return formats::fail("input/output error");
    const std::size_t n = std::min<std::size_t>(count, file.size() - at);
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), n, into);
    return n;
  };

  refusedFrom = 0;
  SectorLoader atOnce(file.size(), readAt);
  auto none = CompoundFileReader::open(atOnce);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message, "input/output error");
  ASSERT_TRUE(atOnce.failure());

  refusedFrom = UINT64_MAX;
  SectorLoader later(file.size(), readAt);
  auto reader = CompoundFileReader::open(later);
  ASSERT_TRUE(reader.ok()) << reader.error().message;
  EXPECT_FALSE(later.failure());
  refusedFrom = 0;
  auto stream = reader->read(*reader->find(0, u"Data"));
  ASSERT_FALSE(stream.ok());
  EXPECT_EQ(stream.error().message, "input/output error");
  ASSERT_TRUE(later.failure());
  EXPECT_EQ(later.failure()->message, "input/output error");
}

TEST(CompoundFileReader, ReportsACycleInASectorChain) {
  CompoundFileBuilder builder;
  auto id = builder.addStream(0, u"Data", pattern(20000, 7));
  auto file = builder.build();
  std::uint32_t start = builder.startSector(id);
  // The stream's third sector leads back to its first.
  CompoundFileBuilder::put32(file, builder.fatEntryOffset(start + 2), start);
  auto reader = CompoundFileReader::open(span(file));
  ASSERT_TRUE(reader.ok());
  auto stream = reader->read(id);
  ASSERT_FALSE(stream.ok());
  EXPECT_NE(stream.error().message.find("cycle"), std::string::npos) << stream.error().message;
}

TEST(CompoundFileReader, ReportsACycleInTheDirectoryTree) {
  CompoundFileBuilder builder;
  builder.addStream(0, u"A", pattern(10, 1));
  builder.addStream(0, u"B", pattern(10, 2));
  builder.addStream(0, u"C", pattern(10, 3));
  auto file = builder.build();
  // Entry 2 ("B") is the root's child; make each of its siblings point back at it.
  CompoundFileBuilder::put32(file, builder.directoryEntryOffset(1) + 68, 2);
  CompoundFileBuilder::put32(file, builder.directoryEntryOffset(3) + 72, 2);
  auto reader = CompoundFileReader::open(span(file));
  ASSERT_TRUE(reader.ok());
  auto children = reader->children(0);
  ASSERT_FALSE(children.ok());
  EXPECT_NE(children.error().message.find("cycle"), std::string::npos);
  EXPECT_FALSE(reader->find(0, u"D").ok());
}

TEST(CompoundFileReader, RefusesCountsTheFileCannotHold) {
  CompoundFileBuilder builder;
  builder.addStream(0, u"Data", pattern(5000, 1));
  auto file = builder.build();
  auto bad = file;
  CompoundFileBuilder::put32(bad, 0x2C, 0x7FFFFFFF);  // number of FAT sectors
  auto reader = CompoundFileReader::open(span(bad));
  ASSERT_FALSE(reader.ok());
  EXPECT_EQ(reader.error().code, static_cast<int>(CompoundFileRefusal::Damaged));

  bad = file;
  CompoundFileBuilder::put32(bad, 0x30, 0x00FFFFFF);  // first directory sector
  EXPECT_FALSE(CompoundFileReader::open(span(bad)).ok());
}

TEST(CompoundFileReader, RefusesATruncatedFileWithoutReadingPastItsEnd) {
  CompoundFileBuilder builder;
  auto id = builder.addStream(0, u"Data", pattern(20000, 8));
  auto file = builder.build();
  // The directory and the FAT lie behind the stream's sectors: cut inside the stream.
  std::vector<std::byte> cut(
      file.begin(), file.begin() + builder.sectorOffset(builder.startSector(id) + 10) + 100);
  auto truncated = CompoundFileReader::open(span(cut));
  ASSERT_FALSE(truncated.ok());
  EXPECT_EQ(truncated.error().code, static_cast<int>(CompoundFileRefusal::Damaged));
}

}  // namespace
}  // namespace plexidune::formats::cfb
