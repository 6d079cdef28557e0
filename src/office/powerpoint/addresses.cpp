// Resolving addresses against the open presentation.
#include "office/powerpoint/addresses.h"

#include <algorithm>

namespace plexidune::powerpoint {

const std::vector<formats::ppt::Shape>& PageAddress::shapes(std::u16string_view where) const {
  const auto& slideModel = presentation->slides(where).at(static_cast<std::size_t>(slide));
  switch (page) {
    case Page::Notes:
      return slideModel.notesShapes;
    case Page::Master:
      return slideModel.masterShapes;
    case Page::Slide:
      break;
  }
  return slideModel.shapes;
}

const formats::ppt::Shape& ShapeAddress::shape(std::u16string_view where) const {
  const formats::ppt::Shape* shape = &page.shapes(where).at(static_cast<std::size_t>(index));
  for (int member : members) shape = &shape->members.at(static_cast<std::size_t>(member));
  return *shape;
}

std::u16string TextAddress::text(std::u16string_view where) const {
  const std::u16string& whole = shape.shape(where).text;
  if (start >= whole.size()) return {};
  return whole.substr(start, length);
}

void TextAddress::replace(std::u16string_view replacement, std::u16string_view where) {
  // The model belongs to the open presentation, which its addresses reach only to read: a
  // written text is the one change a client makes to it.
  auto& whole = const_cast<std::u16string&>(shape.shape(where).text);
  const std::size_t from = std::min(start, whole.size());
  whole.replace(from, std::min(length, whole.size() - from), replacement);
  start = from;
  length = replacement.size();
}

}  // namespace plexidune::powerpoint
