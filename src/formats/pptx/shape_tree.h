// A page's shape tree (p:spTree) as the model's shapes: placeholders with their roles,
// text as TextRange.Text gives it, tables, groups, pictures, lines and frames.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/ppt/presentation.h"
#include "formats/ppt/presentation_reader.h"

namespace plexidune::formats::pptx {

enum class PageKind { Slide, Layout, Master, Notes };

// What a layout (or a master) says of its placeholders, by index and by role, for the
// slide placeholders that name only their index or only their role.
struct PlaceholderRole {
  std::string type;  // as the file names it: "title", "body", "dt", ...; "obj" when unnamed
  bool vertical = false;
};
struct InheritedPlaceholders {
  std::unordered_map<std::string, PlaceholderRole> byIndex;
};

struct ShapeContext {
  PageKind page = PageKind::Slide;
  int slideNumber = 1;
  ppt::ReadOptions now;
  const InheritedPlaceholders* inherited = nullptr;  // may be null
};

// The shapes of a p:spTree (or p:grpSp), back to front.
std::vector<ppt::Shape> readShapeTree(pugi::xml_node tree, const ShapeContext& context);

// The placeholders a layout or master declares, for the pages that inherit from it.
InheritedPlaceholders declaredPlaceholders(pugi::xml_node tree);

// A text body's text: paragraphs separated by '\r', line breaks as '\v', fields shown.
std::u16string textOf(pugi::xml_node txBody, const ShapeContext& context);

}  // namespace plexidune::formats::pptx
