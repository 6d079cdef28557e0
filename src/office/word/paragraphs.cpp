// The Paragraphs collection's and a Paragraph's members.
#include "office/word/paragraphs.h"

#include "office/word/document_text.h"
#include "office/word/range.h"
#include "office/word/word_document.h"
#include "office/word/word_errors.h"

namespace plexidune::word {

using namespace automation;

const MemberTable<Paragraphs>& Paragraphs::members() {
  static const auto table = [] {
    MemberTable<Paragraphs> t;
    t.get(u"Count",
          [](Paragraphs& p, Arguments& args) -> Variant {
            checkArguments(args, 0);
            p.document_->ensureOpen();
            return paragraphCount(p.document_->model());
          })
        .get(u"Item",
             [](Paragraphs& p, Arguments& args) -> Variant {
               checkArguments(args, 1, {u"Index"});
               p.document_->ensureOpen();
               const std::int32_t index = requireArgument(args, 0, u"Index").toInt32();
               if (index < 1 || index > paragraphCount(p.document_->model()))
                 throw wordError(WordError::NoSuchMember);
               return ObjectRef(std::make_shared<Paragraph>(p.document_, index - 1));
             })
        .defaultMember(u"Item");
    return t;
  }();
  return table;
}

const MemberTable<Paragraph>& Paragraph::members() {
  static const auto table = [] {
    MemberTable<Paragraph> t;
    t.get(u"Range", [](Paragraph& p, Arguments& args) -> Variant {
      checkArguments(args, 0);
      p.document_->ensureOpen();
      return ObjectRef(std::make_shared<Range>(p.document_, p.index_));
    });
    return t;
  }();
  return table;
}

}  // namespace plexidune::word
