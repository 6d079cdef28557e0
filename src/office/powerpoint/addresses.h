// Where an object of the model lives inside an open presentation: a page (a slide, its
// notes page, or its master as the slide shows it), a shape on it or inside one of its
// groups, a run of that shape's text. Objects handed to a client hold an
// address, not a pointer, so they stay valid however the model's vectors are laid out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ppt/presentation.h"
#include "office/powerpoint/open_presentation.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

enum class Page { Slide, Notes, Master };

struct PageAddress {
  std::shared_ptr<OpenPresentation> presentation;
  int slide = 0;  // counted from 0
  Page page = Page::Slide;

  // The page's shapes, back to front; `where` fails once the presentation is closed.
  const std::vector<formats::ppt::Shape>& shapes(std::u16string_view where) const;
  bool operator==(const PageAddress&) const = default;
};

struct ShapeAddress {
  PageAddress page;
  int index = 0;  // in the page's shapes, counted from 0
  // For a shape inside a group: its place among the members of each group on the way
  // down from the page's shape, counted from 0.
  std::vector<int> members = {};

  const formats::ppt::Shape& shape(std::u16string_view where) const;
  bool operator==(const ShapeAddress&) const = default;
};

// The shapes of a selection or a range: mostly one, made and dropped at every call.
using ShapeAddresses = std::vector<ShapeAddress, automation::RecyclingAllocator<ShapeAddress>>;

// A run of a shape's text, counted in UTF-16 units from 0.
struct TextAddress {
  ShapeAddress shape;
  std::size_t start = 0;
  std::size_t length = 0;

  std::u16string text(std::u16string_view where) const;
  // Puts `text` in place of the run (the shape's text changes in the open presentation)
  // and makes the run cover it.
  void replace(std::u16string_view text, std::u16string_view where);
};

}  // namespace plexidune::powerpoint
