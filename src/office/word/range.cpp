// The Range's members.
#include "office/word/range.h"

#include "office/word/document_text.h"
#include "office/word/paragraphs.h"
#include "office/word/word_document.h"

namespace plexidune::word {

using namespace automation;

const MemberTable<Range>& Range::members() {
  static const auto table = [] {
    MemberTable<Range> t;
    t.get(u"Text",
          [](Range& r, Arguments& args) -> Variant {
            checkArguments(args, 0);
            r.document_->ensureOpen();
            if (r.paragraph_) return paragraphText(r.document_->model(), *r.paragraph_);
            return documentText(r.document_->model());
          })
        .put(u"Text",
             [](Range& r, Arguments& args, const Variant& value) {
               checkArguments(args, 0);
               r.document_->ensureOpen();
               r.document_->replaceText(r.paragraph_, value.toString());
             })
        .defaultMember(u"Text")
        .get(u"Paragraphs", [](Range& r, Arguments& args) -> Variant {
          checkArguments(args, 0);
          r.document_->ensureOpen();
          return ObjectRef(std::make_shared<Paragraphs>(r.document_));
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::word
