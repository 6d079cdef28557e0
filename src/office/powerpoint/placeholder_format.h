// PowerPoint's PlaceholderFormat object (Shape.PlaceholderFormat): which place of the
// layout a placeholder fills, as a PpPlaceholderType.
#pragma once

#include "office/powerpoint/addresses.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class PlaceholderFormat : public automation::Dispatch<PlaceholderFormat> {
 public:
  explicit PlaceholderFormat(ShapeAddress shape) : shape_(std::move(shape)) {}
  static const automation::MemberTable<PlaceholderFormat>& members();
  std::u16string className() const override { return u"PlaceholderFormat"; }

 private:
  ShapeAddress shape_;
};

}  // namespace plexidune::powerpoint
