// The document model flattened into Word's main text: paragraphs, cell and row marks
// in one run of UTF-16, with the runs its paragraph and character properties cover.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/doc/document.h"
#include "formats/doc/property_pages.h"

namespace plexidune::formats::doc {

inline constexpr char16_t kParagraphMark = 0x0D;
inline constexpr char16_t kCellMark = 0x07;
inline constexpr char16_t kLineBreak = 0x0B;
inline constexpr char16_t kTab = 0x09;

// The usable width of the page the writer sets up, in twips: tables span it.
inline constexpr int kTextWidth = 8306;

// A paragraph ends at endCp (just after its mark) and takes the properties
// paragraphProperties[property]: the very runs its property pages are made from.
using ParagraphRun = PropertyRun;

enum class Script : std::uint8_t { Latin, EastAsian };

struct CharacterRun {
  std::uint32_t endCp = 0;
  Script script = Script::Latin;
};

// The text's layout without the text itself, which writeMainText puts straight into the
// file: a large document's text is then never held a second time beside its model.
struct DocumentText {
  std::size_t length = 0;  // in UTF-16 code units, the marks included
  std::vector<ParagraphRun> paragraphs;
  std::vector<CharacterRun> characters;
  // Distinct paragraph properties, each its style index and sprms; 0 is a plain
  // paragraph, 1 a paragraph inside a table cell, the rest table row ends.
  std::vector<std::vector<std::uint8_t>> paragraphProperties;
  // The properties each table row's end took, row by row through the text: a walk that gives
  // the runs again takes them from here rather than working each row out anew.
  std::vector<std::uint32_t> rowEnds;
};

DocumentText layOutText(const Document& document);

// Writes the text layOutText laid out, as UTF-16LE, into `into` (two bytes a code unit; what
// does not fit is left out). A lone surrogate is stored as U+FFFD: readers pair it with
// whatever follows (LibreOffice swallows the next character), and one unit for one keeps
// every character position.
void writeMainText(const Document& document, std::span<std::byte> into);
// The same `size` bytes put into `out` as the walk goes, never held whole.
void writeMainText(const Document& document, std::size_t size, cfb::StreamOutput& out);

// layOutText, the paragraphs' runs given to `each` one at a time rather than kept (the
// result's paragraphs stay empty): for a writer that would rather walk the model again
// than hold a run for every paragraph of a large document.
DocumentText layOutText(const Document& document, const EachRun& each);

// The same runs and nothing else, at the cost of a walk over the paragraphs alone; `rowEnds`
// is the layout's.
void forEachParagraphRun(const Document& document, const std::vector<std::uint32_t>& rowEnds,
                         const EachRun& each);

// The text itself, as writeMainText writes it.
std::u16string mainText(const Document& document);

}  // namespace plexidune::formats::doc
