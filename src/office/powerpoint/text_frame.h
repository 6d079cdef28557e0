// PowerPoint's TextFrame object of a shape that can hold text.
#pragma once

#include "office/powerpoint/addresses.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class TextFrame : public automation::Dispatch<TextFrame> {
 public:
  explicit TextFrame(ShapeAddress shape) : shape_(std::move(shape)) {}
  static const automation::MemberTable<TextFrame>& members();
  std::u16string className() const override { return u"TextFrame"; }

 private:
  ShapeAddress shape_;
};

}  // namespace plexidune::powerpoint
