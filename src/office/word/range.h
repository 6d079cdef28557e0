// Word's Range over a whole document (Document.Content) or over one of its paragraphs with
// its mark (Paragraphs(i).Range): its Text, read and written, and its Paragraphs.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/automation/member_table.h"

namespace plexidune::word {

class Document;

class Range : public automation::Dispatch<Range> {
 public:
  explicit Range(std::shared_ptr<Document> document) : document_(std::move(document)) {}
  Range(std::shared_ptr<Document> document, std::size_t paragraph)
      : document_(std::move(document)), paragraph_(paragraph) {}
  static const automation::MemberTable<Range>& members();
  std::u16string className() const override { return u"Range"; }

 private:
  std::shared_ptr<Document> document_;
  std::optional<std::size_t> paragraph_;  // empty: the whole document
};

}  // namespace plexidune::word
