// The index argument every collection's Item takes.
#include "office/powerpoint/item_index.h"

#include "office/powerpoint/powerpoint_errors.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

std::size_t itemIndex(const automation::Arguments& args, std::size_t size,
                      std::u16string_view where) {
  automation::checkArguments(args, 1, {u"Index"});
  const std::int32_t index = automation::requireArgument(args, 0, u"Index").toInt32();
  if (index < 1 || static_cast<std::size_t>(index) > size)
    throw integerOutOfRange(where, index, 1, static_cast<std::int64_t>(size));
  return static_cast<std::size_t>(index - 1);
}

}  // namespace plexidune::powerpoint
