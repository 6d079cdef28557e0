// The TextFrame object's members.
#include "office/powerpoint/text_frame.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/text_range.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

const MemberTable<TextFrame>& TextFrame::members() {
  static const auto table = [] {
    MemberTable<TextFrame> t;
    t.get(u"HasText", [](TextFrame& f, Arguments& args) -> Variant {
       checkArguments(args, 0);
       return msoBool(!f.shape_.shape(u"TextFrame.HasText").text.empty());
     }).get(u"TextRange", [](TextFrame& f, Arguments& args) -> Variant {
      checkArguments(args, 0);
      const auto& text = f.shape_.shape(u"TextFrame.TextRange").text;
      return ObjectRef(automation::makeObject<TextRange>(TextAddress{f.shape_, 0, text.size()}));
    });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint
