// A small deck with text the conversion run never looks for, built record by record: a
// master with text of its own, footers, groups inside groups (one holding a table) and a
// comment. Its texts are spelled out in kAllTextDeck* below for the tests that read it.
#pragma once

#include "ppt/presentation_builder.h"

namespace plexidune::formats::ppt::testing {

inline constexpr std::uint32_t kAllTextMasterId = 0x80000000;

// Slide 1 shows the master's shapes and its footer and slide number; slide 2 hides the
// master's shapes and has a footer placeholder of its own, so the footer is not repeated.
inline ByteVector allTextDeck() {
  auto box = [](std::uint32_t id, const std::u16string& text) {
    return shape({fsp(202, id, 0xA00), clientTextbox({textHeader(), textChars(text)})});
  };
  auto placeholder = [](std::uint32_t id, std::uint8_t type, const std::u16string& text) {
    return shape(
        {fsp(1, id, 0xA00), placeholderData(type), clientTextbox({textHeader(), textChars(text)})});
  };
  auto group = [](std::uint32_t id, std::vector<ByteVector> members) {
    members.insert(members.begin(), shape({fsp(0, id, 0x201)}));
    return groupOf(members);
  };
  auto cell = [](std::uint32_t id, int left, int right, const std::u16string& text) {
    return shape({fsp(1, id, 0xA02), childAnchor(left, 0, right, 50),
                  clientTextbox({textHeader(), textChars(text)})});
  };
  const ByteVector table =
      groupOf({shape({fsp(0, 3100, 0x201), fopt({{0x03A0, 1}})}), cell(3101, 0, 100, u"Cell one"),
               cell(3102, 100, 200, u"Cell two")});
  auto slideAtomWith = [](std::uint32_t notesId, std::uint16_t flags) {
    return atom(0x03EF,
                cat({u32(0), le(0, 8), u32(kAllTextMasterId), u32(notesId), u16(flags), u16(0)}));
  };
  // Comment10 in the slide's "___PPT10" programmable tag.
  auto comment = [](const std::u16string& author, const std::u16string& text) {
    auto cstring = [](const std::u16string& s, std::uint16_t instance) {
      ByteVector body;
      for (char16_t c : s) append(body, u16(c));
      return atom(0x0FBA, body, instance);
    };
    ByteVector tagName;
    for (char16_t c : std::u16string(u"___PPT10")) append(tagName, u16(c));
    return container(
        0x1388,
        {container(0x138A,
                   {atom(0x0FBA, tagName),
                    container(0x138B, {container(0x2EE0, {cstring(author, 0), cstring(text, 1),
                                                          cstring(u"A", 2),
                                                          atom(0x2EE1, ByteVector(28))})})})});
  };

  const ByteVector master = container(
      0x03F8,
      {drawing({placeholder(1001, 0x01, u"Click to edit Master title style"),
                box(1002, u"Master's own text"), placeholder(1003, 0x09, u"master footer place"),
                placeholder(1004, 0x08, u"*")})});
  const ByteVector slide1 = containerOf(
      0x03EE, {slideAtomWith(300, 0x0001),
               drawing({box(2001, u"Slide title"),
                        group(2002, {box(2003, u"Grouped"),
                                     group(2004, {box(2005, u"Nested deeper"), table})}),
                        box(2006, u"After the group")}),
               comment(u"Ann Reviewer", u"Check this figure")});
  const ByteVector slide2 = containerOf(
      0x03EE, {slideAtomWith(0, 0x0000),
               drawing({box(2101, u"Second slide"), placeholder(2102, 0x09, u"Own footer")})});
  const ByteVector notes = notesContainer(
      256, drawing({shape({fsp(1, 4001, 0xA00), placeholderData(0x0C),
                           clientTextbox({textHeader(), textChars(u"The notes")})})}));

  DocumentStream s;
  s.put(1,
        containerOf(0x03E8, {documentAtom(1), headersFooters(3, 0x08 | 0x20, u"Deck footer"),
                             containerOf(0x0FF0, {slidePersist(5, kAllTextMasterId)}, 1),
                             containerOf(0x0FF0, {slidePersist(10, 256), slidePersist(11, 257)}, 0),
                             containerOf(0x0FF0, {slidePersist(100, 300)}, 2)}));
  s.put(5, master);
  s.put(10, slide1);
  s.put(11, slide2);
  s.put(100, notes);
  s.saveEdit(1);
  return compoundFile(s.bytes, currentUser(s.lastEdit));
}

}  // namespace plexidune::formats::ppt::testing
