// The corpus in use is the one its manifest names: every file listed is there with its size
// and SHA-256, and no other file hides in its folders. The checksums are computed here, not
// by the tool that wrote the manifest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/corpus.h"
#include "support/sha256.h"

namespace fs = std::filesystem;
using namespace plexidune::testing;

namespace {

struct Listed {
  std::string place;  // "ppt/name.ppt"
  std::uintmax_t size = 0;
  std::string sha256;
  std::string origin;
};

std::vector<Listed> readManifest(std::string& commit) {
  std::ifstream in(corpusManifest());
  EXPECT_TRUE(in) << corpusManifest();
  std::vector<Listed> files;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# commit\t", 0) == 0) commit = line.substr(9);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Listed file;
    std::string size;
    std::getline(fields, file.place, '\t');
    std::getline(fields, size, '\t');
    std::getline(fields, file.sha256, '\t');
    std::getline(fields, file.origin, '\t');
    EXPECT_FALSE(file.origin.empty()) << "a line of four fields: " << line;
    file.size = std::stoull(size);
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace

// The manifest itself: one fixed revision, each file once, both formats, each with a
// checksum of the right form and an origin in the repository's test data.
TEST(CorpusManifest, NamesEachFileOnceAtOneRevision) {
  std::string commit;
  const auto files = readManifest(commit);
  EXPECT_EQ(commit.size(), 40u) << commit;
  std::set<std::string> places;
  std::size_t ppt = 0, pptx = 0;
  for (const auto& f : files) {
    EXPECT_TRUE(places.insert(f.place).second) << f.place << " listed twice";
    EXPECT_EQ(f.sha256.size(), 64u) << f.place;
    EXPECT_EQ(f.sha256.find_first_not_of("0123456789abcdef"), std::string::npos) << f.place;
    EXPECT_EQ(f.origin.rfind("test-data/", 0), 0u) << f.place;
    EXPECT_EQ(fs::path(f.origin).filename(), fs::path(f.place).filename()) << f.place;
    ppt += f.place.rfind("ppt/", 0) == 0;
    pptx += f.place.rfind("pptx/", 0) == 0;
  }
  EXPECT_EQ(ppt + pptx, files.size()) << "every file is under ppt/ or pptx/";
  EXPECT_GT(ppt, 0u);
  EXPECT_GT(pptx, 0u);
}

TEST(CorpusManifest, TheCorpusInUseIsTheOneItNames) {
  PLEXIDUNE_REQUIRE_CORPUS();
  std::string commit;
  const auto files = readManifest(commit);
  const fs::path root = corpusRoot();
  std::set<std::string> listed;
  for (const auto& f : files) {
    listed.insert(f.place);
    const fs::path file = root / f.place;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      ADD_FAILURE() << file << " is missing";
      continue;
    }
    EXPECT_EQ(fs::file_size(file), f.size) << file;
    EXPECT_EQ(sha256OfFile(file).value_or("unreadable"), f.sha256) << file;
  }
  for (const char* folder : {"ppt", "pptx"}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root / folder, ec)) {
      const std::string place = std::string(folder) + "/" + entry.path().filename().string();
      EXPECT_TRUE(listed.count(place)) << entry.path() << " is not in the manifest";
    }
  }
}

// The checksum itself, on the standard's own examples, so that a wrong one cannot agree
// with a wrong manifest.
TEST(CorpusManifest, TheChecksumIsSha256) {
  std::random_device random;
  const fs::path folder =
      fs::temp_directory_path() / ("plexidune-sha256-" + std::to_string(random()));
  fs::create_directories(folder);
  const struct {
    std::string text;
    const char* sha256;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    const fs::path file = folder / "text";
    std::ofstream(file, std::ios::binary) << c.text;
    EXPECT_EQ(sha256OfFile(file).value_or(""), c.sha256) << c.text.size() << " bytes";
  }
  fs::remove_all(folder);
}
