// Hostile packages: each is refused with its reason, at a bounded cost, and never read
// beyond what its archive declares.
#include "formats/pptx/package.h"

#include <gtest/gtest.h>

#include <cstring>

#include "formats/pptx/presentation_reader.h"
#include "package_builder.h"

using namespace plexidune::testing;
namespace pptx = plexidune::formats::pptx;
using plexidune::formats::Bytes;

namespace {

std::string refusalOf(const std::vector<std::byte>& bytes, const pptx::PackageLimits& limits = {}) {
  auto result = pptx::readPresentation(Bytes(bytes.data(), bytes.size()), {}, nullptr, limits);
  return result.ok() ? "read" : result.error().message;
}

Deck oneSlide() {
  Deck deck;
  deck.slides = {slideXml(textShape(2, paragraph("hello")))};
  return deck;
}

std::vector<Entry> withPart(std::vector<Entry> entries, const std::string& name,
                            const std::string& bytes) {
  for (auto& e : entries)
    if (e.name == name) {
      e.bytes = bytes;
      return entries;
    }
  entries.push_back({name, bytes});
  return entries;
}

// Replaces every occurrence of `from` by `to` (of the same length) in the archive's bytes:
// in its local header and its central directory alike.
void patch(std::vector<std::byte>& bytes, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  int found = 0;
  for (std::size_t i = 0; i + from.size() <= bytes.size(); ++i)
    if (std::memcmp(bytes.data() + i, from.data(), from.size()) == 0) {
      std::memcpy(bytes.data() + i, to.data(), to.size());
      ++found;
    }
  ASSERT_GT(found, 0) << from;
}

// The uncompressed size both headers of the entry named `name` declare, set to `size`.
void declareSize(std::vector<std::byte>& bytes, const std::string& name, std::uint32_t size) {
  auto put = [&](std::size_t at) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = std::byte((size >> (8 * k)) & 0xFF);
  };
  int found = 0;
  for (std::size_t i = 0; i + 46 < bytes.size(); ++i) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i);
    if (b[0] == 'P' && b[1] == 'K' && b[2] == 3 && b[3] == 4 &&
        std::memcmp(b + 30, name.data(), name.size()) == 0 &&
        static_cast<std::size_t>(b[26] | b[27] << 8) == name.size()) {
      put(i + 22);
      ++found;
    }
    if (b[0] == 'P' && b[1] == 'K' && b[2] == 1 && b[3] == 2 &&
        std::memcmp(b + 46, name.data(), name.size()) == 0 &&
        static_cast<std::size_t>(b[28] | b[29] << 8) == name.size()) {
      put(i + 24);
      ++found;
    }
  }
  ASSERT_EQ(found, 2) << name;
}

}  // namespace

TEST(PptxPackage, TheBuiltDeckItselfIsRead) {
  EXPECT_EQ(refusalOf(oneSlide().bytes()), "read");
  const auto bytes = oneSlide().bytes();
  EXPECT_TRUE(pptx::isPresentationPackage(Bytes(bytes.data(), bytes.size())));
}

TEST(PptxPackage, ZipBombsAreRefusedBeforeTheyInflate) {
  // The limits scaled down a hundredfold, so that the bombs are quick to make.
  pptx::PackageLimits scaled;
  scaled.largestPart = 2u << 20;
  scaled.ratioFloor = 64u << 10;
  // A part over the size any part may have, deflated to a few kilobytes.
  const std::string huge(3u << 20, ' ');
  const auto bomb = zipOf(withPart(oneSlide().entries(), "ppt/slides/slide1.xml", huge));
  EXPECT_LT(bomb.size(), 64u << 10);
  EXPECT_NE(refusalOf(bomb, scaled).find("more than any part"), std::string::npos)
      << refusalOf(bomb, scaled);
  // Under the size a part may have, over the ratio one may inflate by.
  const std::string large(1u << 20, ' ');
  const auto dense = zipOf(withPart(oneSlide().entries(), "ppt/slides/slide1.xml", large));
  EXPECT_NE(refusalOf(dense, scaled).find("zip bomb"), std::string::npos)
      << refusalOf(dense, scaled);

  // With the limits every reading has: 4 MB of spaces, deflated a thousandfold.
  const std::string spaces(4u << 20, ' ');
  const auto real = zipOf(withPart(oneSlide().entries(), "ppt/slides/slide1.xml", spaces));
  EXPECT_NE(refusalOf(real).find("zip bomb"), std::string::npos) << refusalOf(real);

  // Parts each under every limit, together over the total a package of its size may read.
  pptx::PackageLimits small;
  small.totalAllowance = 1024;
  small.totalPerPackageByte = 0;
  EXPECT_NE(refusalOf(oneSlide().bytes(), small).find("inflate to more than"), std::string::npos)
      << refusalOf(oneSlide().bytes(), small);
}

TEST(PptxPackage, APartThatInflatesBeyondOrShortOfItsDeclaredSizeIsRefused) {
  const std::string slide = slideXml(textShape(2, paragraph("hello")));
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "deflated");
    for (const int delta : {-10, +10}) {
      SCOPED_TRACE(delta);
      auto entries = oneSlide().entries();
      for (auto& e : entries) e.stored = stored;
      auto bytes = zipOf(entries);
      declareSize(bytes, "ppt/slides/slide1.xml", static_cast<std::uint32_t>(slide.size() + delta));
      const std::string why = refusalOf(bytes);
      EXPECT_NE(why.find("ppt/slides/slide1.xml"), std::string::npos) << why;
      EXPECT_NE(why.find("damaged"), std::string::npos) << why;
    }
  }
}

TEST(PptxPackage, DuplicateAndEscapingPartNamesAreRefused) {
  struct Case {
    const char* entry;
    const char* reason;
  };
  for (const Case& c :
       {Case{"ppt/Slides/SLIDE1.xml", "stored twice"}, Case{"../outside.xml", "names no part"},
        Case{"/absolute.xml", "names no part"}, Case{"ppt/./slides/x.xml", "names no part"},
        Case{"ppt\\slides\\x.xml", "names no part"}, Case{"C:/x.xml", "names no part"}}) {
    SCOPED_TRACE(c.entry);
    auto entries = oneSlide().entries();
    entries.push_back({c.entry, "<x/>"});
    const std::string why = refusalOf(zipOf(entries));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  // Two entries of exactly one name, made by renaming one in the archive's bytes.
  auto entries = oneSlide().entries();
  entries.push_back({"ppt/slides/slideX.xml", "<x/>"});
  auto bytes = zipOf(entries);
  patch(bytes, "ppt/slides/slideX.xml", "ppt/slides/slide1.xml");
  const std::string why = refusalOf(bytes);
  EXPECT_NE(why.find("stored twice"), std::string::npos) << why;
}

TEST(PptxPackage, XmlDeclaresNoEntitiesAndNestsBoundedly) {
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
      "<p:sld " +
      std::string(kPresentationNamespaces) + "><p:cSld><p:spTree>" +
      textShape(2, paragraph("&lol3;")) + "</p:spTree></p:cSld></p:sld>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY file SYSTEM \"file:///etc/passwd\">]>"
      "<p:sld " +
      std::string(kPresentationNamespaces) + "><p:cSld><p:spTree>" +
      textShape(2, paragraph("&file;")) + "</p:spTree></p:cSld></p:sld>";
  std::string deep;
  for (int i = 0; i < 400; ++i) deep += "<p:grpSp>";
  for (int i = 0; i < 400; ++i) deep += "</p:grpSp>";
  struct Case {
    const char* what;
    std::string slide;
    const char* reason;
  };
  for (const Case& c : {Case{"entity expansion", laughs, "document type"},
                        Case{"external entity", external, "document type"},
                        Case{"deep nesting", slideXml(deep), "deeper than"},
                        Case{"broken XML", "<p:sld><unclosed></p:sld>", "not well-formed"}}) {
    SCOPED_TRACE(c.what);
    const std::string why =
        refusalOf(zipOf(withPart(oneSlide().entries(), "ppt/slides/slide1.xml", c.slide)));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_NE(why.find("ppt/slides/slide1.xml"), std::string::npos) << why;
  }
  // Deep groups within the limit of the XML are read, and no deeper than the groups' own.
  std::string groups;
  for (int i = 0; i < 100; ++i)
    groups += "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"g\"/></p:nvGrpSpPr>";
  for (int i = 0; i < 100; ++i) groups += "</p:grpSp>";
  EXPECT_EQ(
      refusalOf(zipOf(withPart(oneSlide().entries(), "ppt/slides/slide1.xml", slideXml(groups)))),
      "read");
}

TEST(PptxPackage, MissingAndCyclicRelationshipsAreRefusedOrCutShort) {
  // A slide the list names that the package lacks.
  auto entries = oneSlide().entries();
  std::erase_if(entries, [](const Entry& e) { return e.name == "ppt/slides/slide1.xml"; });
  std::string why = refusalOf(zipOf(entries));
  EXPECT_NE(why.find("/ppt/slides/slide1.xml"), std::string::npos) << why;
  EXPECT_NE(why.find("missing"), std::string::npos) << why;

  // One slide listed twice: the list loops back on itself.
  entries =
      withPart(oneSlide().entries(), "ppt/_rels/presentation.xml.rels",
               relationshipsOf({{"slide", "slides/slide1.xml"}, {"slide", "slides/slide1.xml"}}));
  entries = withPart(entries, "ppt/presentation.xml",
                     "<p:presentation " + std::string(kPresentationNamespaces) +
                         "><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId1\"/><p:sldId id=\"257\" "
                         "r:id=\"rId2\"/></p:sldIdLst></p:presentation>");
  why = refusalOf(zipOf(entries));
  EXPECT_NE(why.find("twice"), std::string::npos) << why;

  // A slide whose layout is itself, and a layout whose master is that layout: the chain
  // stops where a part is not of the kind it should be, and the slide is read.
  entries = withPart(oneSlide().entries(), "ppt/slides/_rels/slide1.xml.rels",
                     relationshipsOf({{"slideLayout", "slide1.xml"}}));
  EXPECT_EQ(refusalOf(zipOf(entries)), "read");
  entries = withPart(oneSlide().entries(), "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
                     relationshipsOf({{"slideMaster", "slideLayout1.xml"}}));
  EXPECT_EQ(refusalOf(zipOf(entries)), "read");
  // Relationships that climb out of the package lead nowhere.
  entries = withPart(oneSlide().entries(), "ppt/_rels/presentation.xml.rels",
                     relationshipsOf({{"slide", "../../../etc/passwd"}}));
  why = refusalOf(zipOf(entries));
  EXPECT_NE(why.find("missing"), std::string::npos) << why;
}

TEST(PptxPackage, OtherPackagesAreToldApart) {
  Deck word = oneSlide();
  word.mainContentType =
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
  EXPECT_NE(refusalOf(word.bytes()).find("Word document"), std::string::npos);
  const auto plainZip = zipOf({{"readme.txt", "hello"}});
  EXPECT_NE(refusalOf(plainZip).find("not an Office document"), std::string::npos);
  EXPECT_FALSE(pptx::isPresentationPackage(Bytes(plainZip.data(), plainZip.size())));
  const auto wordBytes = word.bytes();
  EXPECT_FALSE(pptx::isPresentationPackage(Bytes(wordBytes.data(), wordBytes.size())));
  const std::string junk = "PK\x03\x04 not really";
  EXPECT_NE(refusalOf(std::vector<std::byte>(
                          reinterpret_cast<const std::byte*>(junk.data()),
                          reinterpret_cast<const std::byte*>(junk.data()) + junk.size()))
                .find("zip"),
            std::string::npos);
}
