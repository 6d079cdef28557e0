// Encrypted Office 2007+ packages made by a tool nobody here wrote (officecrypto-tool, from a
// .pptx LibreOffice wrote) decrypt to the very package they were made from, with the right
// password only; what cannot be read is refused with its reason.
#include "formats/crypto/encrypted_package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cfb/compound_file_builder.h"
#include "support/corpus.h"

namespace plexidune::formats::crypto {
namespace {

namespace fs = std::filesystem;

std::vector<std::byte> load(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::byte> out(bytes.size());
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

const fs::path kData = plexidune::testing::dataFolder() / "pptx";

TEST(EncryptedPackage, StandardAndAgileEncryptionDecryptToThePackageWithTheRightPassword) {
  const auto plain = load(kData / "two-slides.pptx");
  ASSERT_FALSE(plain.empty());
  for (const char* name : {"two-slides-standard-hello.pptx", "two-slides-agile-hello.pptx"}) {
    SCOPED_TRACE(name);
    const bool agile = std::string(name).find("agile") != std::string::npos;
    const auto bytes = load(kData / name);
    auto file = cfb::CompoundFileReader::open(bytes);
    ASSERT_TRUE(file.ok()) << file.error().message;
    auto package = decryptPackage(*file, {u"wrong", u"hello"});
    if (agile && !readsAgileEncryption()) {
      ASSERT_FALSE(package.ok());
      EXPECT_EQ(package.error().code, static_cast<int>(PackageRefusal::Unsupported));
      continue;
    }
    ASSERT_TRUE(package.ok()) << package.error().message;
    EXPECT_TRUE(*package == plain);
    for (const std::vector<std::u16string>& wrong :
         {std::vector<std::u16string>{}, std::vector<std::u16string>{u"Hello", u"hello "}}) {
      auto refused = decryptPackage(*file, wrong);
      ASSERT_FALSE(refused.ok());
      EXPECT_EQ(refused.error().code, static_cast<int>(PackageRefusal::WrongPassword));
    }
  }
}

TEST(EncryptedPackage, WhatCannotBeReadIsRefusedWithItsReason) {
  const auto standard = load(kData / "two-slides-standard-hello.pptx");
  auto original = cfb::CompoundFileReader::open(standard);
  ASSERT_TRUE(original.ok());
  auto streamOf = [&](std::u16string_view name) {
    auto id = original->find(original->rootId(), name);
    auto stream = original->read(*id);  // kept while its bytes are copied: they may be its own
    const Bytes bytes = stream->bytes();
    return std::vector<std::byte>(bytes.begin(), bytes.end());
  };
  const auto info = streamOf(u"EncryptionInfo");
  const auto package = streamOf(u"EncryptedPackage");
  auto withVersion = [](std::vector<std::byte> bytes, int major, int minor) {
    bytes[0] = std::byte(major);
    bytes[2] = std::byte(minor);
    return bytes;
  };
  auto cut = [](std::vector<std::byte> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
  };
  const struct {
    const char* what;
    std::vector<std::byte> info, package;
    PackageRefusal refusal;
    const char* says;
  } cases[] = {
      {"an unknown version", withVersion(info, 9, 9), package, PackageRefusal::Unsupported,
       "version 9.9"},
      {"a cut verifier", cut(info, 60), package, PackageRefusal::Damaged, "cut short"},
      {"a package cut short", info, cut(package, 100), PackageRefusal::Damaged, "shorter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cfb::testing::CompoundFileBuilder builder;
    builder.addStream(0, u"EncryptionInfo", c.info);
    builder.addStream(0, u"EncryptedPackage", c.package);
    const auto bytes = builder.build();
    auto file = cfb::CompoundFileReader::open(bytes);
    ASSERT_TRUE(file.ok());
    auto result = decryptPackage(*file, {u"hello"});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, static_cast<int>(c.refusal));
    EXPECT_NE(result.error().message.find(c.says), std::string::npos) << result.error().message;
  }
}

}  // namespace
}  // namespace plexidune::formats::crypto

namespace plexidune::formats::crypto {
namespace {

// The corpus's fuzzed encrypted packages are refused, as damaged or wanting their password
// (by a build that reads agile encryption, which most of them claim).
TEST(EncryptedPackage, FuzzedPackagesOfTheCorpusAreRefused) {
  PLEXIDUNE_REQUIRE_CORPUS();
  for (const char* name : {"clusterfuzz-testcase-minimized-POIFuzzer-5429732352851968.ppt",
                           "clusterfuzz-testcase-minimized-POIFuzzer-5681320547975168.ppt",
                           "clusterfuzz-testcase-minimized-POIFuzzer-6411649193738240.ppt",
                           "clusterfuzz-testcase-minimized-POIHSLFFuzzer-4838893004128256.ppt",
                           "clusterfuzz-testcase-minimized-POIHSLFFuzzer-5231088823566336.ppt"}) {
    SCOPED_TRACE(name);
    const auto bytes = load(plexidune::testing::corpusFolder() / name);
    auto file = cfb::CompoundFileReader::open(bytes);
    ASSERT_TRUE(file.ok()) << file.error().message;
    auto package = decryptPackage(*file, {u"hello", u"password"});
    ASSERT_FALSE(package.ok());
    if (readsAgileEncryption()) {
      EXPECT_NE(package.error().code, static_cast<int>(PackageRefusal::Unsupported))
          << package.error().message;
    }
  }
}

}  // namespace
}  // namespace plexidune::formats::crypto
