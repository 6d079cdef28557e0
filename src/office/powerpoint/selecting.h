// Making shapes or text the selection of the active window. As in PowerPoint, only what the
// active window shows can be selected.
#pragma once

#include <span>
#include <string_view>

#include "office/powerpoint/addresses.h"

namespace plexidune::powerpoint {

// Selects `shapes` (all on one page): in place of the selection, or added to the shapes
// already selected.
void selectShapes(std::span<const ShapeAddress> shapes, bool replace, std::u16string_view where);
void selectText(const TextAddress& text, std::u16string_view where);

}  // namespace plexidune::powerpoint
