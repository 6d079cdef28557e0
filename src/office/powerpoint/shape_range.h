// PowerPoint's ShapeRange object: shapes of one page, as a selection holds them. Over a
// single shape it answers as that shape does; a shape's own properties refuse a range of
// several.
#pragma once

#include <string_view>
#include <vector>

#include "office/powerpoint/addresses.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class ShapeRange : public automation::Dispatch<ShapeRange> {
 public:
  explicit ShapeRange(ShapeAddresses shapes) : shapes_(std::move(shapes)) {}
  static const automation::MemberTable<ShapeRange>& members();
  std::u16string className() const override { return u"ShapeRange"; }

 private:
  // The member of the range's one shape.
  automation::CallResult single(std::u16string_view member, automation::Arguments& args) const;

  ShapeAddresses shapes_;
};

}  // namespace plexidune::powerpoint
