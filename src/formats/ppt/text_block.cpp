// Text atoms and the metacharacter atoms that follow them.
#include "formats/ppt/text_block.h"

#include <bit>
#include <cstring>

#include "formats/ppt/record_types.h"

namespace plexidune::formats::ppt {

std::u16string decodeText(const Record& atom) {
  std::u16string text;
  appendText(atom, text);
  return text;
}

void appendText(const Record& atom, std::u16string& out) {
  // Every character of every shape passes here: the text is decoded in one sweep over
  // the body, an odd last byte of a TextCharsAtom dropped.
  const std::byte* in = atom.body.data();
  const std::size_t at = out.size();
  if (atom.type == rt::TextCharsAtom) {
    const std::size_t units = atom.body.size() / 2;
    out.resize(at + units);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out.data() + at, in, units * sizeof(char16_t));
    } else {
      for (std::size_t i = 0; i < units; ++i)
        out[at + i] = static_cast<char16_t>(std::to_integer<unsigned>(in[2 * i]) |
                                            std::to_integer<unsigned>(in[2 * i + 1]) << 8);
    }
  } else if (atom.type == rt::TextBytesAtom) {
    out.resize(at + atom.body.size());
    for (std::size_t i = 0; i < atom.body.size(); ++i)
      out[at + i] = static_cast<char16_t>(std::to_integer<unsigned>(in[i]));
  }
}

std::uint16_t exceptionLanguage(ByteCursor& exception) {
  constexpr std::uint32_t kHasSpelling = 0x1, kHasLanguage = 0x2;
  const std::uint32_t masks = exception.u32().value_or(0);
  if (!(masks & kHasLanguage)) return 0;
  if (masks & kHasSpelling) exception.skip(2);
  return exception.u16().value_or(0);
}

TextBlock& TextBlockCollector::current() {
  if (blocks_.empty()) blocks_.emplace_back();
  return blocks_.back();
}

void TextBlockCollector::add(const Record& record) {
  auto addField = [&](TextField::Kind kind) {
    ByteCursor cursor(record.body);
    auto position = cursor.i32();
    if (!position) return;
    TextField field{kind, *position, 0};
    if (kind == TextField::Kind::DateTime) field.format = cursor.u8().value_or(0);
    current().fields.push_back(field);
  };
  switch (record.type) {
    case rt::TextHeaderAtom:
      blocks_.emplace_back();
      break;
    case rt::TextCharsAtom:
    case rt::TextBytesAtom:
      appendText(record, current().stored);
      break;
    case rt::TextSpecInfoAtom:
      if (current().language == 0) {
        ByteCursor cursor(record.body);
        cursor.skip(4);  // the run's length
        current().language = exceptionLanguage(cursor);
      }
      break;
    case rt::SlideNumberMCAtom:
      addField(TextField::Kind::SlideNumber);
      break;
    case rt::DateTimeMCAtom:
      addField(TextField::Kind::DateTime);
      break;
    case rt::GenericDateMCAtom:
    case rt::RtfDateTimeMCAtom:
      addField(TextField::Kind::GenericDate);
      break;
    case rt::HeaderMCAtom:
      addField(TextField::Kind::Header);
      break;
    case rt::FooterMCAtom:
      addField(TextField::Kind::Footer);
      break;
    default:
      break;
  }
}

}  // namespace plexidune::formats::ppt
