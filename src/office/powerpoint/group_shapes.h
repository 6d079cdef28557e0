// PowerPoint's GroupShapes collection (Shape.GroupItems): the shapes a group is made of.
// As in PowerPoint, a group inside the group is not an item itself: its shapes are, in
// their place, at any depth.
#pragma once

#include <vector>

#include "office/powerpoint/addresses.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class GroupShapes : public automation::Dispatch<GroupShapes> {
 public:
  // `group` is the address of a group shape.
  explicit GroupShapes(const ShapeAddress& group);
  static const automation::MemberTable<GroupShapes>& members();
  std::u16string className() const override { return u"GroupShapes"; }

 private:
  std::vector<ShapeAddress> items_;  // every shape of the group that is not a group, in order
};

}  // namespace plexidune::powerpoint
