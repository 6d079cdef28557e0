// The PlaceholderFormat object's members.
#include "office/powerpoint/placeholder_format.h"

#include <cstdint>

namespace plexidune::powerpoint {

using namespace automation;
namespace ppt = formats::ppt;

namespace {

// The file's placeholder roles as PowerPoint's PpPlaceholderType numbers them; a master's
// places and a slide's share a number.
std::int32_t placeholderType(ppt::PlaceholderType type) {
  using T = ppt::PlaceholderType;
  switch (type) {
    case T::MasterTitle:
    case T::Title:
      return 1;  // ppPlaceholderTitle
    case T::MasterBody:
    case T::Body:
    case T::MasterNotesBody:
    case T::NotesBody:
      return 2;  // ppPlaceholderBody
    case T::MasterCenterTitle:
    case T::CenterTitle:
      return 3;  // ppPlaceholderCenterTitle
    case T::MasterSubTitle:
    case T::SubTitle:
      return 4;  // ppPlaceholderSubtitle
    case T::VerticalTitle:
      return 5;
    case T::VerticalBody:
      return 6;
    case T::Graph:
      return 8;  // ppPlaceholderChart
    case T::ClipArt:
      return 9;  // ppPlaceholderBitmap
    case T::MediaClip:
      return 10;
    case T::OrganizationChart:
      return 11;
    case T::Table:
      return 12;
    case T::MasterSlideNumber:
      return 13;  // ppPlaceholderSlideNumber
    case T::MasterHeader:
      return 14;  // ppPlaceholderHeader
    case T::MasterFooter:
      return 15;  // ppPlaceholderFooter
    case T::MasterDate:
      return 16;  // ppPlaceholderDate
    case T::VerticalObject:
      return 17;
    case T::Picture:
      return 18;
    default:
      return 7;  // ppPlaceholderObject: slide images and whatever else holds an object
  }
}

}  // namespace

const MemberTable<PlaceholderFormat>& PlaceholderFormat::members() {
  static const auto table = [] {
    MemberTable<PlaceholderFormat> t;
    t.get(u"Type", [](PlaceholderFormat& p, Arguments& args) -> Variant {
      checkArguments(args, 0);
      const ppt::Shape& shape = p.shape_.shape(u"PlaceholderFormat.Type");
      return placeholderType(shape.placeholder.value_or(ppt::PlaceholderType::Object));
    });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint
