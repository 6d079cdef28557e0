// Resolving addresses against the open presentation.
#include "office/powerpoint/addresses.h"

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

}  // namespace plexidune::powerpoint
