// The Comments collection's and the Comment object's members.
#include "office/powerpoint/comments.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/indexed_enumerator.h"
#include "office/powerpoint/item_index.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

namespace {

const std::vector<formats::ppt::Comment>& commentsOf(const OpenPresentation& presentation,
                                                     int slide, std::u16string_view where) {
  return presentation.slides(where).at(static_cast<std::size_t>(slide)).comments;
}

}  // namespace

const MemberTable<Comments>& Comments::members() {
  static const auto table = [] {
    MemberTable<Comments> t;
    t.get(u"Count",
          [](Comments& c, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return count(commentsOf(*c.presentation_, c.slide_, u"Comments.Count").size());
          })
        .method(u"Item",
                [](Comments& c, Arguments& args) -> Variant {
                  const auto n = commentsOf(*c.presentation_, c.slide_, u"Comments.Item").size();
                  return ObjectRef(automation::makeObject<Comment>(
                      c.presentation_, c.slide_, itemIndex(args, n, u"Comments.Item")));
                })
        .defaultMember(u"Item")
        .get(u"_NewEnum", [](Comments& c, Arguments& args) -> Variant {
          checkArguments(args, 0);
          const auto n = commentsOf(*c.presentation_, c.slide_, u"Comments._NewEnum").size();
          return IndexedEnumerator::over(
              n, [presentation = c.presentation_, slide = c.slide_](std::size_t i) {
                return ObjectRef(automation::makeObject<Comment>(presentation, slide, i));
              });
        });
    return t;
  }();
  return table;
}

const formats::ppt::Comment& Comment::comment(std::u16string_view where) const {
  return commentsOf(*presentation_, slide_, where).at(index_);
}

const MemberTable<Comment>& Comment::members() {
  static const auto table = [] {
    MemberTable<Comment> t;
    t.get(u"Text",
          [](Comment& c, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return c.comment(u"Comment.Text").text;
          })
        .get(u"Author",
             [](Comment& c, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return c.comment(u"Comment.Author").author;
             })
        .get(u"AuthorInitials", [](Comment& c, Arguments& args) -> Variant {
          checkArguments(args, 0);
          return c.comment(u"Comment.AuthorInitials").authorInitials;
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint
