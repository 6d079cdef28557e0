// Word's Document object: a document model with its insertion point, its name, and SaveAs
// into the Word 97-2003 format or another of the formats Word saves in.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/doc/document.h"
#include "office/word/insertion_point.h"
#include "office/word/save_format.h"
#include "platform/automation/member_table.h"

namespace plexidune::word {

class Application;

class Document : public automation::Dispatch<Document>,
                 public std::enable_shared_from_this<Document> {
 public:
  Document(std::weak_ptr<Application> application, std::u16string name);

  static const automation::MemberTable<Document>& members();
  std::u16string className() const override { return u"Document"; }
  // A closed document answers nothing more (error 5825).
  automation::CallResult tryInvoke(std::u16string_view member, automation::CallKind kind,
                                   automation::Arguments& args) override;

  const formats::doc::Document& model() const { return model_; }
  const std::u16string& name() const { return name_; }
  // The full path once saved; until then the name alone, as Word shows it.
  const std::u16string& fullName() const { return fullName_; }

  // What the Selection does at this document's insertion point.
  void typeText(std::u16string_view text);
  void paste();

  // Saves to `fileName` (relative to the current folder when not absolute). Failures:
  // 5152 for an empty name, a missing folder or a path that is a folder; 5487 when the
  // system refuses permission; 4198 for the rest (disk full, I/O). The description names
  // the path and the reason, e.g. `Word cannot save "/x/y.doc": the folder "/x" does not
  // exist.`; 4198 too for a format or encoding this Word does not write, naming it. On
  // success the document takes the new path as its FullName and Name.
  void saveAs(std::u16string_view fileName, const SaveRequest& request = {});
  // Saves again where the last SaveAs saved, in the format it saved; a document never saved
  // fails with 5152, as there is no dialog to ask for a name.
  void save();

  // Range.Text written: the whole text (`paragraph` empty), or one paragraph with its mark,
  // whose place the text takes (its last piece runs on into the next paragraph; the
  // document's final mark, and one before a table, stay). A paragraph inside a table fails
  // with 4198. The insertion point goes to the document's end.
  void replaceText(std::optional<std::size_t> paragraph, std::u16string_view text);

  // Leaves the application's collection; the object stays, answering 5825.
  void close();
  void ensureOpen() const;

 private:
  std::weak_ptr<Application> application_;
  formats::doc::Document model_;
  InsertionPoint insertionPoint_;
  std::u16string name_;
  std::u16string fullName_;
  std::u16string path_;
  SaveRequest savedAs_;  // the format of the last save, which Save keeps
  bool closed_ = false;
};

}  // namespace plexidune::word
