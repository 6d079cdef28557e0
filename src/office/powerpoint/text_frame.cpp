// The TextFrame object's members.
#include "office/powerpoint/text_frame.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/text_range.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;
using namespace std::literals;

const MemberTable<TextFrame>& TextFrame::members() {
  static const auto table = [] {
    MemberTable<TextFrame> t;
    t.get(u"HasText"sv, [](TextFrame& f, Arguments& args) -> Variant {
       checkArguments(args, 0);
       return msoBool(!f.shape_.shape(u"TextFrame.HasText"sv).text.empty());
     }).get(u"TextRange"sv, [](TextFrame& f, Arguments& args) -> Variant {
      checkArguments(args, 0);
      const auto& text = f.shape_.shape(u"TextFrame.TextRange"sv).text;
      return ObjectRef(automation::makeObject<TextRange>(TextAddress{f.shape_, 0, text.size()}));
    });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint
