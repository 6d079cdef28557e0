// The compound-file writer's files are read back by Apache POI's POIFS, and their
// directory trees are checked against the rules every reader may rely on.
#include "formats/cfb/compound_file_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace plexidune::formats::cfb {
namespace {
namespace fs = std::filesystem;

std::vector<std::byte> pattern(std::size_t size, std::uint32_t seed) {
  std::vector<std::byte> out(size);
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    out[i] = std::byte(seed >> 24);
  }
  return out;
}

std::uint32_t crc32(const std::vector<std::byte>& data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::byte b : data) {
    crc ^= static_cast<std::uint8_t>(b);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

std::string utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

struct StreamPlan {
  std::vector<std::u16string> path;
  std::size_t size;
};

struct FileCase {
  const char* name;
  std::vector<StreamPlan> streams;
};

std::vector<StreamPlan> manySiblings() {
  std::vector<StreamPlan> out;
  for (int i = 0; i < 40; ++i) {
    std::u16string name = (i % 3 ? u"Stream" : u"s") + std::u16string(1, char16_t(u'A' + i % 26));
    name += std::u16string(static_cast<std::size_t>(i / 26), u'x');
    out.push_back({{name}, static_cast<std::size_t>(i * 97)});
  }
  return out;
}

const FileCase kFiles[] = {
    {"SizesAroundTheMiniStreamCutoff",
     {{{u"Empty"}, 0},
      {{u"One"}, 1},
      {{u"MiniSector"}, 64},
      {{u"MiniSectorAndOne"}, 65},
      {{u"LargestMini"}, 4095},
      {{u"SmallestRegular"}, 4096},
      {{u"\005SummaryInformation"}, 4097},
      {{u"Big"}, 100000},
      {{u"Storage", u"Inner"}, 300},
      {{u"Storage", u"Deeper", u"Leaf"}, 5000}}},
    {"ManySiblings", manySiblings()},
    // Over 109 FAT sectors, so the FAT's own sector list continues in a DIFAT sector.
    {"BigEnoughForDifat", {{{u"Huge"}, 8 * 1024 * 1024}, {{u"Small"}, 10}}},
};

std::vector<std::byte> build(const FileCase& file) {
  CompoundFileWriter writer;
  std::uint32_t seed = 1;
  for (const StreamPlan& s : file.streams) writer.addStream(s.path, pattern(s.size, seed++));
  return writer.write();
}

std::string runPoi(const fs::path& file, std::string& skip) {
  const char* jars[] = {"/usr/share/java/poi.jar", "/usr/share/java/commons-collections4.jar"};
  if (access("/usr/bin/java", X_OK) != 0) {
    skip = "java is not installed";
    return {};
  }
  std::string classpath;
  for (const char* jar : jars) {
    if (!fs::exists(jar)) {
      skip = std::string(jar) + " is missing (Apache POI)";
      return {};
    }
    classpath += (classpath.empty() ? "" : ":") + std::string(jar);
  }
  const std::string command = "timeout 600 /usr/bin/java -cp " + classpath + " " +
                              PLEXIDUNE_TEST_DATA_DIR + "/doc/PoifsEntries.java '" + file.string() +
                              "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer;
  for (std::size_t n; pipe && (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    out.append(buffer.data(), n);
  if (pipe) pclose(pipe);
  return out;
}

class PoiReadsBack : public ::testing::TestWithParam<int> {};

TEST_P(PoiReadsBack, EveryStorageAndStream) {
  const FileCase& file = kFiles[GetParam()];
  const fs::path path = fs::temp_directory_path() / (std::string("plexidune-cfb-") + file.name +
                                                     "-" + std::to_string(getpid()) + ".bin");
  const std::vector<std::byte> bytes = build(file);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::string skip;
  const std::string listing = runPoi(path, skip);
  fs::remove(path);
  if (!skip.empty()) GTEST_SKIP() << "Apache POI is not available: " << skip;

  std::set<std::string> expected;
  std::uint32_t seed = 1;
  for (const StreamPlan& s : file.streams) {
    std::string name;
    for (std::size_t i = 0; i < s.path.size(); ++i) {
      std::u16string part = s.path[i];
      std::string shown = part[0] == 5 ? "\\005" + utf8(part.substr(1)) : utf8(part);
      name += "/" + shown;
      if (i + 1 < s.path.size()) expected.insert("storage|" + name);
    }
    std::ostringstream line;
    line << "stream|" << name << "|" << s.size << "|" << std::hex << crc32(pattern(s.size, seed++));
    expected.insert(line.str());
  }
  std::set<std::string> actual;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) actual.insert(line);
  EXPECT_EQ(expected, actual) << listing.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Files, PoiReadsBack,
                         ::testing::Range(0, static_cast<int>(std::size(kFiles))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kFiles[info.param].name);
                         });

TEST(CompoundFileNames, ShorterFirstThenUpperCasedCodeUnits) {
  struct Case {
    std::u16string a, b;
    int sign;
  };
  const Case cases[] = {
      {u"zz", u"aaa", -1},
      {u"abc", u"ABC", 0},
      {u"a", u"B", -1},
      {u"B", u"a", 1},
      {u"Data", u"1Table", -1},
      {u"WordDocument", u"1Table", 1},
      {u"\u00e9t\u00e9", u"\u00c9T\u00c9", 0},
      {u"_", u"a", 1},  // '_' sorts above 'A'
  };
  for (const Case& c : cases) {
    const int r = CompoundFileWriter::compareNames(c.a, c.b);
    EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << utf8(c.a) << " vs " << utf8(c.b);
  }
}

// Reads back just enough of a file to walk its directory: the rules checked here are the
// ones a reader may rely on when it searches a storage by name.
struct DirectoryEntry {
  std::u16string name;
  std::uint8_t color;
  std::uint32_t left, right, child;
};

std::vector<DirectoryEntry> directoryOf(const std::vector<std::byte>& file) {
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(file[at + i]) << (8 * i);
    return v;
  };
  const std::uint32_t fatSectors = u32(44);
  std::vector<std::uint32_t> fat;
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(fatSectors, 109); ++i) {
    const std::size_t at = 512 * (std::size_t{u32(76 + 4 * i)} + 1);
    for (std::size_t k = 0; k < 128; ++k) fat.push_back(u32(at + 4 * k));
  }
  std::vector<DirectoryEntry> entries;
  for (std::uint32_t s = u32(48); s < 0xFFFFFFFA && entries.size() < 100000; s = fat.at(s)) {
    for (std::size_t e = 0; e < 4; ++e) {
      const std::size_t at = 512 * (std::size_t{s} + 1) + 128 * e;
      DirectoryEntry d;
      const std::size_t length =
          (static_cast<std::size_t>(file[at + 64]) | static_cast<std::size_t>(file[at + 65]) << 8) /
          2;
      for (std::size_t c = 0; c + 1 < length; ++c)
        d.name.push_back(static_cast<char16_t>(static_cast<unsigned>(file[at + 2 * c]) |
                                               static_cast<unsigned>(file[at + 2 * c + 1]) << 8));
      d.color = static_cast<std::uint8_t>(file[at + 67]);
      d.left = u32(at + 68);
      d.right = u32(at + 72);
      d.child = u32(at + 76);
      entries.push_back(d);
    }
  }
  return entries;
}

TEST(CompoundFileWriter, SiblingTreesAreOrderedRedBlackTrees) {
  for (int count = 1; count <= 40; ++count) {
    CompoundFileWriter writer;
    for (int i = 0; i < count; ++i)
      writer.addStream({u"n" + std::u16string(static_cast<std::size_t>(i % 5), u'x') +
                        std::u16string(1, char16_t(u'a' + (i * 7) % 26))},
                       pattern(10, static_cast<std::uint32_t>(i)));
    const std::vector<DirectoryEntry> entries = directoryOf(writer.write());
    int visited = 0;
    // Returns the black height, checking order and colours on the way.
    std::function<int(std::uint32_t, const std::u16string*, const std::u16string*, bool)> walk =
        [&](std::uint32_t id, const std::u16string* low, const std::u16string* high,
            bool parentRed) -> int {
      if (id == 0xFFFFFFFF) return 1;
      const DirectoryEntry& e = entries.at(id);
      ++visited;
      if (low) {
        EXPECT_LT(CompoundFileWriter::compareNames(*low, e.name), 0) << count;
      }
      if (high) {
        EXPECT_LT(CompoundFileWriter::compareNames(e.name, *high), 0) << count;
      }
      const bool red = e.color == 0;
      EXPECT_FALSE(red && parentRed) << "red child of a red node, " << count << " siblings";
      const int left = walk(e.left, low, &e.name, red);
      const int right = walk(e.right, &e.name, high, red);
      EXPECT_EQ(left, right) << "black heights differ, " << count << " siblings";
      return left + (red ? 0 : 1);
    };
    walk(entries.at(0).child, nullptr, nullptr, false);
    EXPECT_EQ(count, visited);
    EXPECT_EQ(1, entries.at(0).color) << "the root entry is black";
  }
}

// A stream written in place by its filler must give the very file its bytes give, in the
// mini stream and out of it, at sizes that end on and beside sector boundaries; and the
// filler sees exactly its stream, zeroed.
TEST(CompoundFileWriter, FilledStreamsWriteTheSameFileAsGivenOnes) {
  for (const FileCase& file : kFiles) {
    CompoundFileWriter filled;
    std::uint32_t seed = 1;
    for (const StreamPlan& s : file.streams) {
      filled.addStream(s.path, s.size, [size = s.size, seed](std::span<std::byte> into) {
        ASSERT_EQ(into.size(), size);
        EXPECT_TRUE(
            std::all_of(into.begin(), into.end(), [](std::byte b) { return b == std::byte{0}; }));
        const std::vector<std::byte> bytes = pattern(size, seed);
        std::copy(bytes.begin(), bytes.end(), into.begin());
      });
      ++seed;
    }
    EXPECT_EQ(filled.write(), build(file)) << file.name;
  }
  for (std::size_t size :
       {std::size_t{511}, std::size_t{512}, std::size_t{513}, std::size_t{4159}}) {
    CompoundFileWriter given, filled;
    given.addStream({u"A"}, pattern(size, 7));
    given.addStream({u"B"}, pattern(3, 8));
    filled.addStream({u"A"}, size, [size](std::span<std::byte> into) {
      const std::vector<std::byte> bytes = pattern(size, 7);
      std::copy(bytes.begin(), bytes.end(), into.begin());
    });
    filled.addStream({u"B"}, pattern(3, 8));
    EXPECT_EQ(filled.write(), given.write()) << size;
  }
}

// A stream written front to back must give the same file too, whether its writer stops
// short (zeros) or runs past its end (dropped), and a file handed to a sink piece by piece
// adds up to the whole file.
TEST(CompoundFileWriter, StreamsWrittenInOrderGiveTheSameFileInBoundedPieces) {
  for (const FileCase& file : kFiles) {
    CompoundFileWriter written;
    std::uint32_t seed = 1;
    for (const StreamPlan& s : file.streams) {
      written.addStream(
          s.path, s.size, StreamWriter([size = s.size, seed](StreamOutput& out) {
            const std::vector<std::byte> bytes = pattern(size, seed);
            for (std::size_t at = 0; at < size; at += 100)
              out.put(std::span(bytes).subspan(at, std::min<std::size_t>(100, size - at)));
          }));
      ++seed;
    }
    EXPECT_EQ(written.write(), build(file)) << file.name;
  }
  const std::size_t large = (std::size_t{3} << 20) + 77;  // past the sink's pieces
  std::vector<std::byte> expected = pattern(large, 5);
  expected.resize(large + 1000);  // the writer stops short: zeros
  CompoundFileWriter given, written;
  given.addStream({u"A"}, expected);
  given.addStream({u"B"}, pattern(9000, 6));
  written.addStream({u"A"}, large + 1000, StreamWriter([large](StreamOutput& out) {
                      out.put(pattern(large, 5));
                      EXPECT_EQ(out.position(), large);
                    }));
  written.addStream({u"B"}, 9000, StreamWriter([](StreamOutput& out) {
                      out.padTo(0);
                      out.put(pattern(9000, 6));
                      out.put(pattern(10, 1));  // past the end: dropped
                      EXPECT_EQ(out.position(), 9000u);
                    }));
  std::vector<std::byte> whole;
  written.write([&](std::span<const std::byte> piece) {
    whole.insert(whole.end(), piece.begin(), piece.end());
  });
  EXPECT_EQ(whole, given.write());
}

}  // namespace
}  // namespace plexidune::formats::cfb
