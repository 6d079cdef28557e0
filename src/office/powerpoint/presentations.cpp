// The Presentations collection's members.
#include "office/powerpoint/presentations.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/indexed_enumerator.h"
#include "office/powerpoint/item_index.h"
#include "office/powerpoint/presentation.h"
#include "office/powerpoint/presentation_file.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

namespace {

ObjectRef presentationObject(std::shared_ptr<OpenPresentation> presentation) {
  return automation::makeObject<Presentation>(std::move(presentation));
}

}  // namespace

// Open(FileName, [ReadOnly], [Untitled], [WithWindow]). The file is only ever read, so
// ReadOnly changes nothing; Untitled changes nothing this program shows.
Variant Presentations::open(Arguments& args) {
  checkArguments(args, 4, {u"FileName", u"ReadOnly", u"Untitled", u"WithWindow"});
  const std::u16string fileName = requireArgument(args, 0, u"FileName").toString();
  for (auto [position, name] : {std::pair{1, u"ReadOnly"}, {2, u"Untitled"}})
    if (auto* given = findArgument(args, position, name))
      isTrue(given->value());  // must still be a yes or a no
  bool withWindow = true;
  if (auto* given = findArgument(args, 3, u"WithWindow")) withWindow = isTrue(given->value());
  auto presentation = openPresentationFile(fileName, *state_->passwords);
  state_->add(presentation, withWindow);
  return presentationObject(presentation);
}

const MemberTable<Presentations>& Presentations::members() {
  static const auto table = [] {
    MemberTable<Presentations> t;
    t.get(u"Count",
          [](Presentations& c, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return count(c.state_->presentations.size());
          })
        .method(
            u"Item",
            [](Presentations& c, Arguments& args) -> Variant {
              auto& open = c.state_->presentations;
              return presentationObject(open[itemIndex(args, open.size(), u"Presentations.Item")]);
            })
        .defaultMember(u"Item")
        .method(u"Open", [](Presentations& c, Arguments& args) { return c.open(args); })
        .get(u"_NewEnum", [](Presentations& c, Arguments& args) -> Variant {
          checkArguments(args, 0);
          auto open = c.state_->presentations;
          return IndexedEnumerator::over(
              open.size(), [open](std::size_t i) { return presentationObject(open[i]); });
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint
