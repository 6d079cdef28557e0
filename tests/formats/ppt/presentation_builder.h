// Builds small PowerPoint files record by record for the reader's tests: a document, slides
// with shapes and notes, one or more saved edits, and the compound file around them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cfb/compound_file_builder.h"
#include "formats/common/byte_writer.h"

namespace plexidune::formats::ppt::testing {

using ByteVector = std::vector<std::byte>;

inline void append(ByteVector& out, const ByteVector& more) {
  out.insert(out.end(), more.begin(), more.end());
}

inline ByteVector le(std::uint64_t value, int bytes) {
  ByteVector out;
  appendLittleEndian(out, value, static_cast<std::size_t>(bytes));
  return out;
}
inline ByteVector u16(std::uint16_t v) { return le(v, 2); }
inline ByteVector u32(std::uint32_t v) { return le(v, 4); }
inline ByteVector cat(std::initializer_list<ByteVector> parts) {
  ByteVector out;
  for (const auto& p : parts) append(out, p);
  return out;
}

inline ByteVector atom(std::uint16_t type, ByteVector body, std::uint16_t instance = 0) {
  ByteVector out = cat({u16(static_cast<std::uint16_t>(instance << 4)), u16(type),
                        u32(static_cast<std::uint32_t>(body.size()))});
  append(out, body);
  return out;
}
inline ByteVector container(std::uint16_t type, std::initializer_list<ByteVector> children,
                            std::uint16_t instance = 0) {
  ByteVector body;
  for (const auto& c : children) append(body, c);
  ByteVector out = cat({u16(static_cast<std::uint16_t>((instance << 4) | 0xF)), u16(type),
                        u32(static_cast<std::uint32_t>(body.size()))});
  append(out, body);
  return out;
}
inline ByteVector containerOf(std::uint16_t type, const std::vector<ByteVector>& children,
                              std::uint16_t instance = 0) {
  ByteVector body;
  for (const auto& c : children) append(body, c);
  ByteVector out = cat({u16(static_cast<std::uint16_t>((instance << 4) | 0xF)), u16(type),
                        u32(static_cast<std::uint32_t>(body.size()))});
  append(out, body);
  return out;
}

// Text atoms.
inline ByteVector textHeader(std::uint32_t textType = 4) { return atom(0x0F9F, u32(textType)); }
inline ByteVector textChars(const std::u16string& text) {
  ByteVector body;
  for (char16_t c : text) append(body, u16(c));
  return atom(0x0FA0, body);
}
inline ByteVector textBytes(const std::string& text) {
  ByteVector body;
  for (char c : text) body.push_back(std::byte(static_cast<unsigned char>(c)));
  return atom(0x0FA8, body);
}
inline ByteVector slideNumberField(std::int32_t position) { return atom(0x0FD8, u32(position)); }
inline ByteVector dateTimeField(std::int32_t position, std::uint8_t format) {
  return atom(0x0FF7, cat({u32(position), le(format, 1), le(0, 3)}));
}
inline ByteVector footerField(std::int32_t position) { return atom(0x0FFA, u32(position)); }
inline ByteVector outlineTextRef(std::int32_t index) { return atom(0x0F9E, u32(index)); }

// Drawing records.
inline ByteVector fsp(std::uint16_t shapeType, std::uint32_t id, std::uint32_t flags) {
  ByteVector body = cat({u32(id), u32(flags)});
  ByteVector out =
      cat({u16(static_cast<std::uint16_t>((shapeType << 4) | 0x2)), u16(0xF00A), u32(8)});
  append(out, body);
  return out;
}
inline ByteVector fopt(std::initializer_list<std::pair<std::uint16_t, std::uint32_t>> properties) {
  ByteVector body;
  for (auto [id, value] : properties) append(body, cat({u16(id), u32(value)}));
  ByteVector out = cat({u16(static_cast<std::uint16_t>((properties.size() << 4) | 0x3)),
                        u16(0xF00B), u32(static_cast<std::uint32_t>(body.size()))});
  append(out, body);
  return out;
}
inline ByteVector childAnchor(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  return atom(0xF00F, cat({u32(l), u32(t), u32(r), u32(b)}));
}
// A shape's place on the slide, in master units (the short form PowerPoint writes).
inline ByteVector clientAnchor(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) {
  return atom(0xF010,
              cat({u16(static_cast<std::uint16_t>(t)), u16(static_cast<std::uint16_t>(l)),
                   u16(static_cast<std::uint16_t>(r)), u16(static_cast<std::uint16_t>(b))}));
}
// A group's own coordinates, which its members' child anchors use.
inline ByteVector groupFrame(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  return atom(0xF009, cat({u32(l), u32(t), u32(r), u32(b)}), 1);
}
inline ByteVector placeholderData(std::uint8_t type) {
  return container(0xF011, {atom(0x0BC3, cat({u32(0), le(type, 1), le(0, 3)}))});
}
inline ByteVector clientTextbox(std::initializer_list<ByteVector> records) {
  return container(0xF00D, records);
}
inline ByteVector shape(std::initializer_list<ByteVector> records) {
  return container(0xF004, records);
}
inline ByteVector groupOf(const std::vector<ByteVector>& members) {
  return containerOf(0xF003, members);
}

inline ByteVector drawing(const std::vector<ByteVector>& shapes) {
  std::vector<ByteVector> members{shape({fsp(0, 1024, 0x005)})};  // the patriarch itself
  members.insert(members.end(), shapes.begin(), shapes.end());
  return container(0x040C,
                   {container(0xF002, {atom(0xF008, cat({u32(0), u32(0)})), groupOf(members)})});
}

inline ByteVector slideAtom(std::uint32_t notesId) {
  return atom(0x03EF, cat({u32(0), le(0, 8), u32(0x80000000), u32(notesId), u16(0), u16(0)}), 0);
}
inline ByteVector slideContainer(std::uint32_t notesId, const ByteVector& drawingRecord,
                                 bool hidden = false) {
  std::vector<ByteVector> children{slideAtom(notesId)};
  if (hidden) children.push_back(atom(0x03F9, cat({u32(0), u32(0), u16(0), u16(0x0004), u32(0)})));
  children.push_back(drawingRecord);
  return containerOf(0x03EE, children);
}
inline ByteVector notesContainer(std::uint32_t slideId, const ByteVector& drawingRecord) {
  return container(0x03F0, {atom(0x03F1, cat({u32(slideId), u16(0), u16(0)})), drawingRecord});
}
inline ByteVector slidePersist(std::uint32_t persistId, std::uint32_t slideId) {
  return atom(0x03F3, cat({u32(persistId), u32(0), u32(0), u32(slideId), u32(0)}));
}
inline ByteVector documentAtom(std::uint16_t firstSlideNumber) {
  return atom(0x03E9, cat({le(0, 8), le(0, 8), le(0, 8), u32(0), u32(0), u16(firstSlideNumber),
                           u16(0), le(0, 4)}));
}
inline ByteVector headersFooters(std::uint16_t instance, std::uint16_t flags,
                                 const std::u16string& footer) {
  ByteVector footerBody;
  for (char16_t c : footer) append(footerBody, u16(c));
  return container(0x0FD9, {atom(0x0FDA, cat({u16(0), u16(flags)})), atom(0x0FBA, footerBody, 2)},
                   instance);
}

// The PowerPoint Document stream, written object by object, then edit by edit.
class DocumentStream {
 public:
  std::uint32_t add(const ByteVector& record) {
    auto offset = static_cast<std::uint32_t>(bytes.size());
    append(bytes, record);
    return offset;
  }
  void put(std::uint32_t persistId, const ByteVector& record) { pending_[persistId] = add(record); }

  // Writes a persist directory for what was put since the last edit, and a user edit
  // that leads to the previous edit. Returns the edit's offset.
  std::uint32_t saveEdit(std::uint32_t documentPersistId,
                         std::optional<std::uint32_t> encryptionPersistId = std::nullopt) {
    ByteVector directory;
    for (auto [id, offset] : pending_) append(directory, cat({u32(id | (1u << 20)), u32(offset)}));
    pending_.clear();
    std::uint32_t directoryOffset = add(atom(0x1772, directory));
    ByteVector edit = cat({u32(0), u16(0), le(0, 1), le(3, 1), u32(lastEdit), u32(directoryOffset),
                           u32(documentPersistId), u32(100), u16(1), u16(0)});
    if (encryptionPersistId) append(edit, u32(*encryptionPersistId));
    lastEdit = add(atom(0x0FF5, edit));
    return lastEdit;
  }

  ByteVector bytes;
  std::uint32_t lastEdit = 0;

 private:
  std::map<std::uint32_t, std::uint32_t> pending_;
};

inline ByteVector currentUser(std::uint32_t editOffset, std::uint32_t token = 0xE391C05F) {
  ByteVector body = cat({u32(0x14),
                         u32(token),
                         u32(editOffset),
                         u16(4),
                         u16(0x03F4),
                         le(3, 1),
                         le(0, 1),
                         u16(0),
                         {std::byte('t'), std::byte('e'), std::byte('s'), std::byte('t')},
                         u32(8)});
  return atom(0x0FF6, body);
}

inline ByteVector compoundFile(const ByteVector& document, const ByteVector& user) {
  cfb::testing::CompoundFileBuilder builder;
  builder.addStream(0, u"PowerPoint Document", document);
  builder.addStream(0, u"Current User", user);
  return builder.build();
}

}  // namespace plexidune::formats::ppt::testing
