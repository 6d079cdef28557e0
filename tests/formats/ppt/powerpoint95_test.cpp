// PowerPoint 95 decks, built record by record: what the reader puts into the model, and
// damaged or hostile documents refused or read as far as they are sound, never past their
// bytes (the sanitised build runs these too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/cfb/compound_file_reader.h"
#include "formats/ppt/powerpoint95_reader.h"
#include "formats/ppt/presentation_reader.h"
#include "ppt/presentation_builder.h"
#include "support/corpus.h"

namespace plexidune::formats::ppt {
namespace {

using testing::append;
using testing::ByteVector;
using testing::cat;
using testing::u32;

// A PowerPoint 95 record: type, 0xFFFF for a container (0 for an atom), length, class tag.
ByteVector record95(std::uint32_t type, const ByteVector& body, bool container,
                    std::uint32_t tag = 0) {
  ByteVector out = cat({u32(type), u32(container ? 0xFFFF : 0),
                        u32(static_cast<std::uint32_t>(body.size())), u32(tag)});
  append(out, body);
  return out;
}
ByteVector atom95(std::uint32_t type, const ByteVector& body, std::uint32_t tag = 0) {
  return record95(type, body, false, tag);
}
ByteVector box95(std::uint32_t type, const std::vector<ByteVector>& children,
                 std::uint32_t tag = 0) {
  ByteVector body;
  for (const ByteVector& child : children) append(body, child);
  return record95(type, body, true, tag);
}
ByteVector ansi(const std::string& text) {
  ByteVector out(text.size());
  std::memcpy(out.data(), text.data(), text.size());
  return out;
}

// A shape's text as PowerPoint 95 keeps it: the characters beside their runs.
ByteVector text95(const std::string& text) {
  ByteVector runs =
      box95(2028, {atom95(2030, u32(static_cast<std::uint32_t>(text.size())), 0x2F)}, 0x2F);
  return box95(
      4001,
      {atom95(4000, ByteVector(16)),
       box95(4002, {atom95(4003, ByteVector(36)), atom95(4021, u32(1)),
                    box95(4064, {atom95(4067, ByteVector(52), 0x32), atom95(2030, ansi(text), 0x35),
                                 runs, atom95(4013, {})})})},
      0x1E);
}
ByteVector shapeAtom() { return atom95(3009, ByteVector(40)); }
ByteVector placeholder95(std::uint8_t number, std::vector<ByteVector> more) {
  ByteVector atom = {std::byte(number), std::byte(0), std::byte(0x12), std::byte(0)};
  append(atom, u32(0));
  more.insert(more.begin(), {atom95(3011, atom), shapeAtom()});
  return box95(3010, more, 0x13);
}
ByteVector drawn95(std::vector<ByteVector> more) {
  more.insert(more.begin(), shapeAtom());
  return box95(3008, more, 0x13);
}
ByteVector reference95(std::uint32_t kind, std::uint32_t value) {
  return box95(4014, {atom95(4015, ByteVector(16)), box95(kind, {atom95(4032, u32(value))})}, 0x1F);
}
ByteVector list95(const std::vector<ByteVector>& items, std::uint32_t tag = 0x0F) {
  std::vector<ByteVector> children = {atom95(2001, u32(static_cast<std::uint32_t>(items.size())))};
  children.insert(children.end(), items.begin(), items.end());
  return box95(2000, children, tag);
}
ByteVector group95(const std::vector<ByteVector>& members) {
  return box95(
      3001, {atom95(3002, u32(static_cast<std::uint32_t>(members.size()))), list95(members)}, 0x13);
}
ByteVector notes95(const std::vector<ByteVector>& shapes) {
  return box95(1008, {atom95(1009, u32(0x100)), box95(3000, shapes, 0x14)}, 0x25);
}
ByteVector slide95(const std::vector<ByteVector>& shapes, std::optional<ByteVector> notes) {
  std::vector<ByteVector> children = {atom95(1007, cat({u32(0x100), u32(0x80000004)}))};
  if (notes) children.push_back(*notes);
  // The slide's background is a shape of its own, outside the shape list.
  children.push_back(box95(3008, {shapeAtom()}, 0x1C));
  children.push_back(box95(3000, shapes, 0x14));
  return box95(1006, children, 0x10);
}
// The stream: the document, holding its slides' list and the masters' (a main master and a
// title master, which is a slide), inside the outermost container.
ByteVector stream95(const std::vector<ByteVector>& slides) {
  ByteVector masters =
      list95({box95(1016, {box95(3000, {placeholder95(0x01, {text95("Master title")})})}, 0x10),
              slide95({placeholder95(0x03, {text95("Title master")})}, std::nullopt)},
             0x0B);
  ByteVector document =
      box95(1000, {atom95(1001, ByteVector(44)), masters, list95(slides, 0x0A), atom95(1002, {})});
  return cat({box95(3, {document}), atom95(10, ByteVector(8))});
}
// The compound file around it, as PowerPoint 95 writes it.
ByteVector file95(const ByteVector& stream) {
  cfb::testing::CompoundFileBuilder builder;
  builder.addStream(0, u"PowerPoint Document", stream);
  builder.addStream(
      0, u"Current User",
      cat({u32(4), {std::byte('t'), std::byte('e'), std::byte('s'), std::byte('t')}}));
  builder.addStream(0, u"PersistentStorage Directory", ByteVector(62));
  return builder.build();
}

Result<Presentation> read(const ByteVector& file) {
  return readPresentation(Bytes(file.data(), file.size()));
}

// Two slides: the first with placeholders, drawn shapes, a line, a picture and nested
// groups, and a notes page; the second with a title only and no notes page.
ByteVector twoSlides() {
  return stream95(
      {slide95({placeholder95(0x0C, {text95("Title one")}),
                placeholder95(0x0D, {text95("First\rSecond\vline")}),
                drawn95({text95("Box \x91quoted\x92 \x85 \x80\x81")}), drawn95({}),
                box95(3014, {atom95(3015, ByteVector(16)), atom95(3007, ByteVector(2))}, 0x13),
                drawn95({reference95(4053, 2)}),
                group95({drawn95({text95("In group")}), group95({drawn95({text95("Deeper")})})})},
               notes95({placeholder95(0x13, {reference95(4054, 0x100)}),
                        placeholder95(0x0E, {text95("Speaker notes")})})),
       slide95({placeholder95(0x0F, {text95("Last page")})}, std::nullopt)});
}

TEST(PowerPoint95, ReadsSlidesShapesTextAndNotes) {
  auto presentation = read(file95(twoSlides()));
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  ASSERT_EQ(presentation->slides.size(), 2u);  // the title master is not one of them

  const Slide& first = presentation->slides[0];
  ASSERT_EQ(first.shapes.size(), 7u);
  const struct {
    ShapeKind kind;
    std::optional<PlaceholderType> placeholder;
    bool hasTextFrame;
    std::u16string text;
  } expected[] = {
      {ShapeKind::Placeholder, PlaceholderType::Title, true, u"Title one"},
      {ShapeKind::Placeholder, PlaceholderType::Body, true, u"First\rSecond\vline"},
      // Windows-1252, its five unassigned bytes kept as the controls of their number.
      {ShapeKind::AutoShape, std::nullopt, true, u"Box \u2018quoted\u2019 \u2026 \u20AC\u0081"},
      {ShapeKind::AutoShape, std::nullopt, true, u""},
      {ShapeKind::Line, std::nullopt, false, u""},
      {ShapeKind::Picture, std::nullopt, false, u""},
      {ShapeKind::Group, std::nullopt, false, u""},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first.shapes[i].kind, expected[i].kind);
    EXPECT_EQ(first.shapes[i].placeholder, expected[i].placeholder);
    EXPECT_EQ(first.shapes[i].hasTextFrame, expected[i].hasTextFrame);
    EXPECT_EQ(first.shapes[i].text, expected[i].text);
  }
  // Ids as PowerPoint numbers a page's shapes, group members included.
  EXPECT_EQ(first.shapes[0].shapeId, 2u);
  EXPECT_EQ(first.shapes[6].shapeId, 8u);
  const Shape& group = first.shapes[6];
  ASSERT_EQ(group.members.size(), 2u);
  EXPECT_EQ(group.members[0].text, u"In group");
  ASSERT_EQ(group.members[1].kind, ShapeKind::Group);
  ASSERT_EQ(group.members[1].members.size(), 1u);
  EXPECT_EQ(group.members[1].members[0].text, u"Deeper");

  EXPECT_TRUE(first.hasNotes);
  ASSERT_EQ(first.notesShapes.size(), 2u);
  EXPECT_EQ(first.notesShapes[0].placeholder, PlaceholderType::NotesSlideImage);
  EXPECT_FALSE(first.notesShapes[0].hasTextFrame);
  EXPECT_EQ(first.notesShapes[1].placeholder, PlaceholderType::NotesBody);
  EXPECT_EQ(first.notesShapes[1].text, u"Speaker notes");

  const Slide& second = presentation->slides[1];
  ASSERT_EQ(second.shapes.size(), 1u);
  EXPECT_EQ(second.shapes[0].placeholder, PlaceholderType::CenterTitle);
  EXPECT_EQ(second.shapes[0].text, u"Last page");
  EXPECT_FALSE(second.hasNotes);  // PowerPoint makes its notes page when asked
}

// Where in the built stream a byte string starts.
std::size_t find(const ByteVector& in, const ByteVector& what) {
  auto at = std::search(in.begin(), in.end(), what.begin(), what.end());
  return static_cast<std::size_t>(at - in.begin());
}

TEST(PowerPoint95, RefusesOrReadsWhatIsSoundInDamagedDocuments) {
  const ByteVector sound = twoSlides();
  const std::size_t secondSlide = find(sound, ansi("Last page")) - 200;
  ByteVector cut(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(secondSlide));
  ByteVector deep = drawn95({text95("bottom")});
  for (int i = 0; i < 2000; ++i) deep = group95({deep});

  const struct {
    const char* what;
    ByteVector stream;
    bool reads;
    std::size_t slides;
    Refusal refusal;
    const char* says;
  } cases[] = {
      {"an older PowerPoint's stream", ByteVector(300, std::byte(0x5A)), false, 0,
       Refusal::OldFormat, "older than 95"},
      {"an empty stream", {}, false, 0, Refusal::OldFormat, "older than 95"},
      {"no document in the outermost container", box95(3, {atom95(10, ByteVector(8))}), false, 0,
       Refusal::Damaged, "document record"},
      // Every container around the cut is cut short too: the second slide is still a slide.
      {"cut short inside the second slide", cut, true, 2, Refusal::Damaged, ""},
      {"a header cut short", ByteVector(sound.begin(), sound.begin() + 10), false, 0,
       Refusal::OldFormat, "older than 95"},
      {"groups nested beyond reason",
       stream95({slide95({placeholder95(0x0C, {text95("Deep")}), deep}, std::nullopt)}), true, 1,
       Refusal::Damaged, ""},
      {"no slides", stream95({}), true, 0, Refusal::Damaged, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto presentation = read(file95(c.stream));
    ASSERT_EQ(presentation.ok(), c.reads)
        << (presentation.ok() ? "" : presentation.error().message);
    if (c.reads) {
      EXPECT_EQ(presentation->slides.size(), c.slides);
      if (c.slides > 0) {
        EXPECT_EQ(presentation->slides[0].shapes.at(0).text.empty(), false);
      }
    } else {
      EXPECT_EQ(presentation.error().code, static_cast<int>(c.refusal));
      EXPECT_NE(presentation.error().message.find(c.says), std::string::npos)
          << presentation.error().message;
    }
  }
}

TEST(PowerPoint95, AShapeThatClaimsTooMuchHidesOnlyWhatFollowsIt) {
  ByteVector stream = stream95({slide95({placeholder95(0x0C, {text95("Kept")}),
                                         drawn95({text95("Liar")}), drawn95({text95("After")})},
                                        std::nullopt)});
  const std::size_t liar = find(stream, ansi("Liar"));
  // The drawn shape's header: its text lies 0x40 bytes and two text headers further on.
  std::size_t header = find(stream, ansi("Kept")) + 4;
  while (header + 16 < liar) {
    std::uint32_t type = 0;
    std::memcpy(&type, stream.data() + header, 4);
    if (type == 3008) break;
    ++header;
  }
  ASSERT_LT(header + 16, liar);
  const ByteVector huge = u32(0x7FFFFFF0);
  std::copy(huge.begin(), huge.end(), stream.begin() + static_cast<std::ptrdiff_t>(header + 8));
  auto presentation = read(file95(stream));
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  ASSERT_EQ(presentation->slides.size(), 1u);
  const auto& shapes = presentation->slides[0].shapes;
  ASSERT_GE(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].text, u"Kept");
  for (const Shape& shape : shapes) EXPECT_NE(shape.text, u"After");
}

// A deck saved for both PowerPoint 95 and 97 keeps being read from its PowerPoint 97 part;
// without one, its PowerPoint 95 document is read.
TEST(PowerPoint95, ADualFormatDeckIsReadFromItsPowerPoint97Part) {
  std::ifstream in(plexidune::testing::dataFolder() / "ppt" / "two-slides.ppt", std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
  auto deck97 = cfb::CompoundFileReader::open(
      Bytes(reinterpret_cast<const std::byte*>(raw.data()), raw.size()));
  ASSERT_TRUE(deck97.ok());
  auto streamOf = [&](std::u16string_view name) {
    auto id = deck97->find(deck97->rootId(), name);
    EXPECT_TRUE(id.ok() && *id != cfb::CompoundFileReader::kNoEntry);
    auto bytes = deck97->read(*id)->bytes();
    return ByteVector(bytes.begin(), bytes.end());
  };
  auto expected97 = read(ByteVector(reinterpret_cast<const std::byte*>(raw.data()),
                                    reinterpret_cast<const std::byte*>(raw.data()) + raw.size()));
  ASSERT_TRUE(expected97.ok());

  for (const bool with97 : {true, false}) {
    SCOPED_TRACE(with97 ? "with its PowerPoint 97 part" : "without");
    cfb::testing::CompoundFileBuilder builder;
    builder.addStream(0, u"PowerPoint Document", twoSlides());
    builder.addStream(
        0, u"Current User",
        cat({u32(4), {std::byte('t'), std::byte('e'), std::byte('s'), std::byte('t')}}));
    builder.addStream(0, u"PersistentStorage Directory", ByteVector(62));
    if (with97) {
      const std::uint32_t dual = builder.addStorage(0, u"PP97_DUALSTORAGE");
      builder.addStream(dual, u"PowerPoint Document", streamOf(u"PowerPoint Document"));
      builder.addStream(dual, u"Current User", streamOf(u"Current User"));
    }
    auto presentation = read(builder.build());
    ASSERT_TRUE(presentation.ok()) << presentation.error().message;
    ASSERT_EQ(presentation->slides.size(), 2u);
    const std::u16string expected =
        with97 ? expected97->slides[0].shapes.at(0).text : std::u16string(u"Title one");
    EXPECT_EQ(presentation->slides[0].shapes.at(0).text, expected);
  }
}

// Every cut and every byte set to each of two values: a model or a refusal in words.
void sweep(Bytes stream, std::size_t step) {
  std::vector<std::byte> copy(stream.begin(), stream.end());
  for (std::size_t length = 0; length <= stream.size(); length += step) {
    auto result = readPowerPoint95(stream.first(length));
    if (!result.ok()) {
      EXPECT_FALSE(result.error().message.empty()) << "cut at " << length;
    }
  }
  for (std::size_t at = 0; at < copy.size(); at += step) {
    const std::byte kept = copy[at];
    for (std::byte value : {std::byte(0xFF), std::byte(0x00)}) {
      copy[at] = value;
      auto result = readPowerPoint95(Bytes(copy.data(), copy.size()));
      if (!result.ok()) {
        EXPECT_FALSE(result.error().message.empty()) << "byte " << at;
      }
    }
    copy[at] = kept;
  }
}

TEST(PowerPoint95, EveryCutAndEveryMutatedByteOfABuiltDeckIsSurvived) {
  const ByteVector stream = twoSlides();
  sweep(Bytes(stream.data(), stream.size()), 1);
}

// The corpus's PowerPoint 95 deck, cut and mutated at points spread over its slides.
TEST(PowerPoint95, CutsAndMutationsOfTheCorpusDeckAreSurvived) {
  PLEXIDUNE_REQUIRE_CORPUS();
  std::ifstream in(plexidune::testing::corpusFolder() / "PPT95.ppt", std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(raw.empty()) << "PPT95.ppt is missing from the corpus";
  auto file = cfb::CompoundFileReader::open(
      Bytes(reinterpret_cast<const std::byte*>(raw.data()), raw.size()));
  ASSERT_TRUE(file.ok());
  auto id = file->find(file->rootId(), u"PowerPoint Document");
  ASSERT_TRUE(id.ok());
  auto stream = file->read(*id);
  ASSERT_TRUE(stream.ok());
  const Bytes document = stream->bytes();
  auto whole = readPowerPoint95(document);
  ASSERT_TRUE(whole.ok()) << whole.error().message;
  ASSERT_EQ(whole->slides.size(), 42u);
  // Cut at its last tenth, the slides before the cut are still read.
  auto cut = readPowerPoint95(document.first(document.size() * 9 / 10));
  ASSERT_TRUE(cut.ok()) << cut.error().message;
  EXPECT_GT(cut->slides.size(), 10u);
  EXPECT_LT(cut->slides.size(), 42u);
  sweep(document, document.size() / 1500);
}

}  // namespace
}  // namespace plexidune::formats::ppt
