// Password-protected presentations of the corpus (RC4 through CryptoAPI, as PowerPoint 2002
// and later write them) read with the right password, and are refused with a wrong one or
// none; the password PowerPoint gives decks protected only against changes is tried first.
#include "formats/ppt/encrypted_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "cfb/compound_file_builder.h"
#include "formats/cfb/compound_file_reader.h"
#include "formats/crypto/primitives.h"
#include "formats/crypto/rc4_cryptoapi.h"
#include "formats/ppt/persist_directory.h"
#include "formats/ppt/presentation_reader.h"
#include "support/corpus.h"

namespace plexidune::formats::ppt {
namespace {

namespace fs = std::filesystem;

std::vector<std::byte> load(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::byte> out(bytes.size());
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

// Each shape's text on the slides, then "notes:" and the notes' texts.
std::u16string texts(const Presentation& presentation) {
  std::u16string out;
  for (const Slide& slide : presentation.slides) {
    for (const Shape& shape : slide.shapes)
      if (!shape.text.empty()) out += shape.text + u"|";
    out += u"notes:";
    for (const Shape& shape : slide.notesShapes)
      if (!shape.text.empty()) out += shape.text + u"|";
  }
  return out;
}

TEST(EncryptedDocument, CorpusDecksReadWithTheRightPasswordOnly) {
  PLEXIDUNE_REQUIRE_CORPUS();
  const std::u16string slide = u"This is a protected document|It only has the one slide\r";
  const std::u16string end =
      u"The password is \u201Chello\u201D|notes:Just for the hell of it, we have some notes|";
  const std::u16string protectedDeck = slide + u"It does have notes\r" + end;
  const struct {
    const char* name;
    std::u16string password;
    std::u16string texts;
  } cases[] = {
      {"Password_Protected-hello.ppt", u"hello", protectedDeck},
      {"Password_Protected-56-hello.ppt", u"hello", protectedDeck},  // a 56-bit key
      // Its properties are not encrypted, the rest is.
      {"Password_Protected-np-hello.ppt", u"hello",
       slide + u"It does have notes\rProperties are not protected\r" + end},
      {"ppt_with_png_encrypted.ppt", u"password", u"Here is a PNG image:|notes:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = load(plexidune::testing::corpusFolder() / c.name);
    // The right password among others, after a wrong one.
    auto read = readPresentation(bytes, {}, {u"wrong", c.password, u"other"});
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(texts(*read), c.texts);
    for (const Passwords& wrong : {Passwords{}, Passwords{u"Hello", c.password + u" "}}) {
      auto refused = readPresentation(bytes, {}, wrong);
      ASSERT_FALSE(refused.ok());
      EXPECT_EQ(refused.error().code, static_cast<int>(Refusal::Encrypted));
    }
  }
}

std::vector<std::byte> streamOf(const cfb::CompoundFileReader& file, std::u16string_view name) {
  auto id = file.find(file.rootId(), name);
  auto stream = file.read(*id);  // kept while its bytes are copied: they may be its own
  const Bytes bytes = stream->bytes();
  return {bytes.begin(), bytes.end()};
}

std::uint32_t u32At(const std::vector<std::byte>& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | std::to_integer<std::uint32_t>(bytes[at + i]);
  return v;
}

// Each persist object but the session's, as a record whose header and body are one RC4
// stream of its persist id: decrypted with one key and encrypted with another.
void rekey(std::vector<std::byte>& document, const PersistDirectory& directory,
           const crypto::Rc4CryptoApiKey& from, const crypto::Rc4CryptoApiKey& to) {
  std::set<std::uint32_t> done;
  for (const auto& [persistId, offset] : directory.offsets) {
    if (persistId == directory.encryptionPersistId || !done.insert(offset).second) continue;
    std::span<std::byte> header(document.data() + offset, 8);
    auto decrypt = from.forBlock(persistId), encrypt = to.forBlock(persistId);
    decrypt->apply(header);
    const std::size_t length = u32At(document, offset + 4);
    ASSERT_LE(offset + 8 + length, document.size());
    std::span<std::byte> body(document.data() + offset + 8, length);
    decrypt->apply(body);
    encrypt->apply(header);
    encrypt->apply(body);
  }
}

// A deck protected only against changes carries PowerPoint's own password, and opens
// without one being given. (Made here from a corpus deck: its objects encrypted anew, and
// its verifier made for that password with the same salt.)
TEST(EncryptedDocument, ADeckProtectedOnlyAgainstChangesOpensWithoutAPassword) {
  PLEXIDUNE_REQUIRE_CORPUS();
  const auto bytes = load(plexidune::testing::corpusFolder() / "Password_Protected-hello.ppt");
  auto file = cfb::CompoundFileReader::open(bytes);
  ASSERT_TRUE(file.ok());
  auto document = streamOf(*file, u"PowerPoint Document");
  const auto currentUser = streamOf(*file, u"Current User");
  auto directory = readPersistDirectory(document, u32At(currentUser, 16));
  ASSERT_TRUE(directory.ok() && directory->encryptionPersistId);
  const std::size_t session = *directory->offsetOf(*directory->encryptionPersistId) + 8;
  const std::size_t headerSize = u32At(document, session + 8);
  const std::size_t salt = session + 12 + headerSize + 4, verifier = salt + 16;

  auto info = crypto::Rc4CryptoApi::read(std::span(document).subspan(session));
  ASSERT_TRUE(info.ok() && info->keyBits() == 40);
  auto hello = info->unlock(u"hello");
  ASSERT_TRUE(hello);
  // The verifier and its hash, encrypted with block 0's key for the default password.
  const auto password = crypto::passwordBytes(kDefaultPassword);
  const auto h0 = crypto::digest(crypto::HashAlgorithm::Sha1,
                                 {std::span(document).subspan(salt, 16), password});
  const std::vector<std::byte> block0(4, std::byte{0});
  auto key = crypto::digest(crypto::HashAlgorithm::Sha1, {h0, block0});
  key.resize(5);
  key.resize(16, std::byte{0});
  std::vector<std::byte> plain(16, std::byte{0x5A});
  const auto hash = crypto::digest(crypto::HashAlgorithm::Sha1, {plain});
  plain.insert(plain.end(), hash.begin(), hash.end());
  crypto::Rc4(key).apply(plain);
  std::copy(plain.begin(), plain.begin() + 16, document.begin() + verifier);
  std::copy(plain.begin() + 16, plain.end(), document.begin() + verifier + 16 + 4);
  auto reread = crypto::Rc4CryptoApi::read(std::span(document).subspan(session));
  ASSERT_TRUE(reread.ok());
  auto byDefault = reread->unlock(kDefaultPassword);
  ASSERT_TRUE(byDefault);
  rekey(document, *directory, *hello, *byDefault);

  cfb::testing::CompoundFileBuilder builder;
  builder.addStream(0, u"PowerPoint Document", document);
  builder.addStream(0, u"Current User", currentUser);
  const auto rebuilt = builder.build();
  auto original = readPresentation(bytes, {}, {u"hello"});
  ASSERT_TRUE(original.ok());
  for (const Passwords& given : {Passwords{}, Passwords{u"hello"}}) {
    auto read = readPresentation(rebuilt, {}, given);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(texts(*read), texts(*original));
  }
}

}  // namespace
}  // namespace plexidune::formats::ppt
