// Word's Paragraphs collection of a document (its Count, and Item(i), its default member)
// and a Paragraph of it, whose Range is that paragraph with its mark.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/automation/member_table.h"

namespace plexidune::word {

class Document;

class Paragraphs : public automation::Dispatch<Paragraphs> {
 public:
  explicit Paragraphs(std::shared_ptr<Document> document) : document_(std::move(document)) {}
  static const automation::MemberTable<Paragraphs>& members();
  std::u16string className() const override { return u"Paragraphs"; }

 private:
  std::shared_ptr<Document> document_;
};

class Paragraph : public automation::Dispatch<Paragraph> {
 public:
  // `index` counts the document's paragraphs from 0, as Paragraphs.Count counts them.
  Paragraph(std::shared_ptr<Document> document, std::size_t index)
      : document_(std::move(document)), index_(index) {}
  static const automation::MemberTable<Paragraph>& members();
  std::u16string className() const override { return u"Paragraph"; }

 private:
  std::shared_ptr<Document> document_;
  std::size_t index_;
};

}  // namespace plexidune::word
