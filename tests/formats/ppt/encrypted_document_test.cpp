// Password-protected presentations of the corpus (RC4 through CryptoAPI, as PowerPoint 2002
// and later write them) read with the right password, and are refused with a wrong one or
// none; the password PowerPoint gives decks protected only against changes is tried first.
#include "formats/ppt/encrypted_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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

}  // namespace
}  // namespace plexidune::formats::ppt
