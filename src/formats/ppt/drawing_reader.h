// Reads the shapes of one slide's or notes page's drawing, back to front, with their
// kinds, placeholders, texts and tables.
#pragma once

#include <vector>

#include "formats/ppt/presentation.h"
#include "formats/ppt/shown_text.h"
#include "formats/ppt/text_block.h"

namespace plexidune::formats::ppt {

// What the texts of one slide or notes page may draw on.
struct DrawingContext {
  // The texts that follow this page's entry in the slide list, for OutlineTextRefAtoms.
  const std::vector<TextBlock>* outlineTexts = nullptr;
  FieldValues fields;
  // What the texts inside groups may take; null: the fields' budget. Kept apart so that
  // the page's own shapes read the same however much their groups hold.
  TextBudget* groupBudget = nullptr;
};

// `drawing` is the body of a DrawingContainer.
std::vector<Shape> readDrawing(Bytes drawing, const DrawingContext& context);

}  // namespace plexidune::formats::ppt
