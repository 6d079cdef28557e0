// The document model flattened into Word's main text: paragraphs, cell and row marks
// in one UTF-16 string, with the runs its paragraph and character properties cover.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/doc/document.h"

namespace plexidune::formats::doc {

inline constexpr char16_t kParagraphMark = 0x0D;
inline constexpr char16_t kCellMark = 0x07;
inline constexpr char16_t kLineBreak = 0x0B;
inline constexpr char16_t kTab = 0x09;

// The usable width of the page the writer sets up, in twips: tables span it.
inline constexpr int kTextWidth = 8306;

// A paragraph ends at endCp (just after its mark) and takes the properties
// paragraphProperties[properties].
struct ParagraphRun {
  std::uint32_t endCp = 0;
  std::uint32_t properties = 0;
};

enum class Script : std::uint8_t { Latin, EastAsian };

struct CharacterRun {
  std::uint32_t endCp = 0;
  Script script = Script::Latin;
};

struct DocumentText {
  std::u16string text;
  std::vector<ParagraphRun> paragraphs;
  std::vector<CharacterRun> characters;
  // Distinct paragraph properties, each its style index and sprms; 0 is a plain
  // paragraph, 1 a paragraph inside a table cell, the rest table row ends.
  std::vector<std::vector<std::uint8_t>> paragraphProperties;
};

DocumentText layOutText(const Document& document);

}  // namespace plexidune::formats::doc
