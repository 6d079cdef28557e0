// The Master object's members. Its shapes' fields (slide numbers, dates, footers) show what
// they show on the slide the master was reached from.
#include "office/powerpoint/master.h"

#include "office/powerpoint/shapes.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

const MemberTable<Master>& Master::members() {
  static const auto table = [] {
    MemberTable<Master> t;
    t.get(u"Shapes", [](Master& m, Arguments& args) -> Variant {
      checkArguments(args, 0);
      m.page_.shapes(u"Master.Shapes");
      return ObjectRef(automation::makeObject<Shapes>(m.page_));
    });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint
