// Selecting in the active window.
#include "office/powerpoint/selecting.h"

#include <algorithm>

#include "office/powerpoint/application_state.h"
#include "office/powerpoint/powerpoint_errors.h"

namespace plexidune::powerpoint {

using namespace std::literals;

namespace {

WindowState& windowShowing(const PageAddress& page, std::u16string_view where,
                           std::u16string_view what) {
  page.shapes(where);  // a closed presentation says so first
  auto application = page.presentation->application.lock();
  auto window = application ? application->activeWindowShowing(page) : nullptr;
  if (!window) throw invalidRequest(where, what);
  return *window;
}

}  // namespace

void selectShapes(std::span<const ShapeAddress> shapes, bool replace, std::u16string_view where) {
  if (shapes.empty()) return;
  WindowState& window =
      windowShowing(shapes.front().page, where, u"To select a shape, its view must be active."sv);
  SelectionState& selection = window.selection;
  if (replace || selection.type != SelectionType::Shapes) {
    // Emptied in place: a client selects every shape in turn, and the list keeps its room.
    selection.type = SelectionType::None;
    selection.shapes.clear();
    selection.textStart = selection.textLength = 0;
  }
  selection.type = SelectionType::Shapes;
  for (const auto& shape : shapes) {
    if (std::find(selection.shapes.begin(), selection.shapes.end(), shape.index) ==
        selection.shapes.end())
      selection.shapes.push_back(shape.index);
  }
}

void selectText(const TextAddress& text, std::u16string_view where) {
  WindowState& window =
      windowShowing(text.shape.page, where, u"To select text, its view must be active."sv);
  window.selection.type = SelectionType::Text;
  window.selection.shapes = {text.shape.index};
  window.selection.textStart = text.start;
  window.selection.textLength = text.length;
}

}  // namespace plexidune::powerpoint
