// Text atoms and the metacharacter atoms that follow them.
#include "formats/ppt/text_block.h"

#include <algorithm>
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

namespace {

// The character runs of a StyleTextPropAtom, past its paragraph runs, for a text of
// `characters` characters (its stored text and the implied last paragraph mark).
std::vector<SymbolRun> readSymbolRuns(Bytes body, std::size_t characters) {
  ByteCursor cursor(body);
  auto skipIf = [&](std::uint32_t masks, std::uint32_t bits, std::size_t bytes) {
    if (masks & bits) cursor.skip(bytes);
  };
  for (std::size_t covered = 0; covered < characters;) {
    const auto count = cursor.u32();
    cursor.skip(2);  // indent level
    const auto masks = cursor.u32();
    if (!count || *count == 0 || !masks) return {};
    const std::uint32_t m = *masks;
    skipIf(m, 0x0000000F, 2);                                                    // bullet flags
    skipIf(m, 0x00000080, 2);                                                    // bullet character
    skipIf(m, 0x00000010, 2);                                                    // bullet font
    skipIf(m, 0x00000040, 2);                                                    // bullet size
    skipIf(m, 0x00000020, 4);                                                    // bullet colour
    skipIf(m, 0x00000800, 2);                                                    // alignment
    skipIf(m, 0x00001000, 2);                                                    // line spacing
    skipIf(m, 0x00002000, 2);                                                    // space before
    skipIf(m, 0x00004000, 2);                                                    // space after
    skipIf(m, 0x00000100, 2);                                                    // left margin
    skipIf(m, 0x00000400, 2);                                                    // indent
    skipIf(m, 0x00008000, 2);                                                    // default tab size
    if (m & 0x00100000) cursor.skip(4 * std::size_t{cursor.u16().value_or(0)});  // tab stops
    skipIf(m, 0x00010000, 2);                                                    // font alignment
    skipIf(m, 0x000E0000, 2);                                                    // wrapping
    skipIf(m, 0x00200000, 2);                                                    // text direction
    covered += *count;
  }
  std::vector<SymbolRun> runs;
  for (std::size_t covered = 0; covered < characters;) {
    const auto count = cursor.u32();
    const auto masks = cursor.u32();
    if (!count || *count == 0 || !masks) break;
    const std::uint32_t m = *masks;
    skipIf(m, 0x00003EB7, 2);  // font style
    SymbolRun run{*count};
    if (m & 0x00010000) run.font = cursor.u16().value_or(0);
    skipIf(m, 0x00200000, 2);  // East Asian font (older)
    skipIf(m, 0x00400000, 2);  // ANSI font
    if (m & 0x00800000) run.symbolFont = cursor.u16().value_or(0);
    runs.push_back(run);
    skipIf(m, 0x00020000, 2);  // size
    skipIf(m, 0x00040000, 4);  // colour
    skipIf(m, 0x00080000, 2);  // position
    skipIf(m, 0x00100000, 4);  // PowerPoint 2000 run id
    skipIf(m, 0x01000000, 2);  // East Asian font
    skipIf(m, 0x02000000, 2);  // complex-script font
    skipIf(m, 0x04000000, 4);  // PowerPoint 2003 run data
    covered += *count;
  }
  return runs;
}

}  // namespace

TextBlockCollector::TextBlockCollector(const std::vector<SymbolFont>* fonts) {
  if (fonts && std::find_if(fonts->begin(), fonts->end(),
                            [](SymbolFont f) { return f != SymbolFont::None; }) != fonts->end())
    fonts_ = fonts;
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
    case rt::StyleTextPropAtom:
      // Only the fonts of symbols matter here, and few decks have a symbol font.
      if (fonts_) {
        auto runs = readSymbolRuns(record.body, current().stored.size() + 1);
        auto isSymbol = [&](std::int32_t font) {
          return font >= 0 && static_cast<std::size_t>(font) < fonts_->size() &&
                 (*fonts_)[static_cast<std::size_t>(font)] != SymbolFont::None;
        };
        if (std::any_of(runs.begin(), runs.end(), [&](const SymbolRun& run) {
              return isSymbol(run.font) || isSymbol(run.symbolFont);
            }))
          current().symbolRuns = std::move(runs);
      }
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
