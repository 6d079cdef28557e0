// PowerPoint's Shape object: one shape of a page, what kind it is, its text frame, selecting
// and copying it.
#pragma once

#include <string_view>

#include "formats/ppt/presentation.h"
#include "office/powerpoint/addresses.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class Shape : public automation::Dispatch<Shape> {
 public:
  explicit Shape(ShapeAddress address) : address_(std::move(address)) {}
  static const automation::MemberTable<Shape>& members();
  std::u16string className() const override { return u"Shape"; }

 private:
  // The shape in the model; `member` names the refused call once the presentation is closed.
  const formats::ppt::Shape& shape(std::u16string_view member) const;

  ShapeAddress address_;
};

}  // namespace plexidune::powerpoint
