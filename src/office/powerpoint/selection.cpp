// The Selection object's members.
#include "office/powerpoint/selection.h"

#include "office/powerpoint/clipboard_copy.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "office/powerpoint/shape_range.h"
#include "office/powerpoint/slide_range.h"
#include "office/powerpoint/text_range.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;
using namespace std::literals;

namespace {

constexpr std::u16string_view kUnknownMember = u"Selection (unknown member)";
constexpr std::u16string_view kNothingSelected = u"Nothing appropriate is currently selected.";

}  // namespace

const std::shared_ptr<WindowState>& Selection::window(std::u16string_view member) const {
  if (!window_->open)
    throw invalidRequest(u"Selection." + std::u16string(member), u"The window has been closed."sv);
  return window_;
}

bool Selection::hasSelectedShapes(std::u16string_view where) const {
  const WindowState& w = *window(where);
  return w.selection.type == SelectionType::Shapes || w.selection.type == SelectionType::Text;
}

ShapeAddresses Selection::selectedShapes(std::u16string_view where) const {
  if (!hasSelectedShapes(where)) throw invalidRequest(where, kNothingSelected);
  const WindowState& w = *window(where);
  ShapeAddresses shapes;
  for (int index : w.selection.shapes) shapes.push_back(ShapeAddress{w.shown(), index});
  return shapes;
}

Variant Selection::copy(Arguments& args) const {
  checkArguments(args, 0);
  const WindowState& w = *window(u"Copy"sv);
  if (w.selection.type == SelectionType::Text) {
    TextAddress text{ShapeAddress{w.shown(), w.selection.shapes.front()}, w.selection.textStart,
                     w.selection.textLength};
    clipboard::setContent(text.text(u"Selection.Copy"sv));
    return {};
  }
  std::vector<const formats::ppt::Shape*> shapes;
  for (const auto& address : selectedShapes(u"Selection.Copy"sv))
    shapes.push_back(&address.shape(u"Selection.Copy"sv));
  clipboard::setContent(copiedShapes(shapes));
  return {};
}

const MemberTable<Selection>& Selection::members() {
  static const auto table = [] {
    MemberTable<Selection> t;
    t.get(u"Type"sv,
          [](Selection& s, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return static_cast<std::int32_t>(s.window(u"Type"sv)->selection.type);
          })
        .get(u"SlideRange"sv,
             [](Selection& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               const WindowState& w = *s.window(u"SlideRange"sv);
               if (!w.hasSlides()) throw invalidRequest(kUnknownMember, kNothingSelected);
               return ObjectRef(automation::makeObject<SlideRange>(w.shown()));
             })
        .get(u"ShapeRange"sv,
             [](Selection& s, Arguments& args) -> CallResult {
               checkArguments(args, 0);
               // A client that reads the shapes of each page it shows meets pages where
               // nothing could be selected: the refusal is answered, not thrown.
               if (!s.hasSelectedShapes(kUnknownMember))
                 return invalidRequest(kUnknownMember, kNothingSelected);
               return ObjectRef(
                   automation::makeObject<ShapeRange>(s.selectedShapes(kUnknownMember)));
             })
        .get(u"TextRange"sv,
             [](Selection& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               const WindowState& w = *s.window(u"TextRange"sv);
               if (w.selection.type != SelectionType::Text)
                 throw invalidRequest(kUnknownMember, kNothingSelected);
               return ObjectRef(automation::makeObject<TextRange>(
                   TextAddress{ShapeAddress{w.shown(), w.selection.shapes.front()},
                               w.selection.textStart, w.selection.textLength}));
             })
        .method(u"Copy"sv, [](Selection& s, Arguments& args) { return s.copy(args); })
        .method(u"Unselect"sv, [](Selection& s, Arguments& args) -> Variant {
          checkArguments(args, 0);
          s.window(u"Unselect"sv)->selectNothing();
          return {};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint
