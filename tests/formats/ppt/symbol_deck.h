// A deck whose slide writes symbols as PowerPoint stores them: private-use characters in runs
// whose font, or whose symbol font, is Symbol or Wingdings, after a paragraph run that holds
// most of what a paragraph's properties can (bullets, tab stops), so that the character runs
// are found only by reading past all of it.
#pragma once

#include "ppt/presentation_builder.h"

namespace plexidune::formats::ppt::testing {

// Its text, as stored and as it reads with the symbols in Unicode: a plain "p" in Symbol is
// its pi; the Wingdings book (0x26) is a character beyond the Basic Multilingual Plane, which
// moves the slide-number field after it; the candle (0x27) has no character of its own, so
// it keeps its code point.
inline const std::u16string kSymbolDeckStored =
    u"Change \uF044 = \uF0D6\uF065p \uF0FC\uF026\uF027 *";
inline const std::u16string kSymbolDeckShown =
    u"Change \u0394 = \u221A\u03B5\u03C0 \u2713\U0001F4D6\uF027 1";

inline ByteVector symbolDeck() {
  auto font = [](const std::u16string& face, std::uint8_t charset, std::uint16_t index) {
    ByteVector body;
    for (char16_t c : face) append(body, u16(c));
    body.resize(64);
    append(body, cat({le(charset, 1), le(0, 1), le(0, 1), le(0, 1)}));
    return atom(0x0FB7, body, index);
  };
  const ByteVector environment =
      container(0x03F2, {container(0x07D5, {font(u"Times New Roman", 0, 0), font(u"Symbol", 2, 1),
                                            font(u"Wingdings", 2, 2)})});
  // One paragraph: bullet flags, character, font, size and colour, alignment, spacings,
  // margins, two tab stops, font alignment, wrapping and direction.
  const ByteVector paragraph =
      cat({u32(21),         u16(0), u32(0x003FFDFF), u16(0x000F),     u16(0x2022), u16(1), u16(100),
           u32(0xFE000000), u16(0), u16(100),        u16(0),          u16(0),      u16(0), u16(0),
           u16(576),        u16(2), u32(0x00000100), u32(0x00010200), u16(0),      u16(0), u16(0)});
  auto run = [](std::uint32_t length, std::uint32_t masks,
                std::initializer_list<ByteVector> fields) {
    ByteVector out = cat({u32(length), u32(masks)});
    for (const auto& f : fields) append(out, f);
    return out;
  };
  constexpr std::uint32_t kStyle = 0x0001, kFont = 0x10000, kSize = 0x20000, kColor = 0x40000,
                          kSymbolFont = 0x800000;
  ByteVector characters = cat({
      run(7, kStyle | kFont | kSize, {u16(1), u16(0), u16(24)}),  // "Change "
      run(1, kSymbolFont | kColor, {u16(1), u32(0xFE000000)}),    // the Greek capital delta
      run(3, kFont, {u16(0)}),                                    // " = "
      run(3, kFont | kSize, {u16(1), u16(24)}),       // root, epsilon, pi: Symbol itself
      run(1, kFont, {u16(0)}),                        // " "
      run(4, kFont | kSymbolFont, {u16(0), u16(2)}),  // check mark, book, candle, " "
      run(2, kFont, {u16(0)}),                        // the field; the paragraph mark
  });
  const ByteVector style = atom(0x0FA1, cat({paragraph, characters}));
  const ByteVector slide =
      slideContainer(0, drawing({shape({fsp(202, 2001, 0xA00),
                                        clientTextbox({textHeader(), textChars(kSymbolDeckStored),
                                                       style, slideNumberField(19)})})}));
  const ByteVector master = container(0x03F8, {drawing({})});

  DocumentStream s;
  s.put(1, containerOf(0x03E8, {documentAtom(1), environment,
                                containerOf(0x0FF0, {slidePersist(5, 0x80000000)}, 1),
                                containerOf(0x0FF0, {slidePersist(10, 256)}, 0)}));
  s.put(5, master);
  s.put(10, slide);
  s.saveEdit(1);
  return compoundFile(s.bytes, currentUser(s.lastEdit));
}

}  // namespace plexidune::formats::ppt::testing
