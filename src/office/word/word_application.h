// Word's Application object: the open documents, which one is active, and visibility. Each
// CreateObject("Word.Application") makes a new one, as Word starts a new instance.
#pragma once

#include <memory>
#include <vector>

#include "formats/doc/document.h"
#include "platform/files/atomic_save.h"
#include "platform/automation/member_table.h"

namespace plexidune::word {

class Document;

class Application : public automation::Dispatch<Application>,
                    public std::enable_shared_from_this<Application> {
 public:
  // `waits`: what the host that made it takes over of its saves' waits for the disk; the
  // host may change them between runs. None: every save waits for itself.
  explicit Application(std::shared_ptr<const SaveWaits> waits = nullptr)
      : saveWaits_(std::move(waits)) {}

  static const automation::MemberTable<Application>& members();
  std::u16string className() const override { return u"Application"; }
  // After Quit every call fails, as calls to a server that has ended do.
  automation::CallResult tryInvoke(std::u16string_view member, automation::CallKind kind,
                                   automation::Arguments& args) override;

  // Error 462 once Quit has been called; the application's other objects check it too.
  void ensureRunning() const;

  // The open documents, oldest first.
  const std::vector<std::shared_ptr<Document>>& documents() const { return documents_; }
  // A blank document, named "Document<n>", which becomes the active one.
  std::shared_ptr<Document> addDocument();
  // The active document; error 4248 when none is open.
  std::shared_ptr<Document> activeDocument() const;
  void activate(const std::shared_ptr<Document>& document) { active_ = document; }
  // Takes a closed document out of the collection; the newest remaining one becomes active.
  void removeDocument(const Document& document);

  // The model behind ActiveDocument, for the program's own checks and tests.
  const formats::doc::Document& activeDocumentModel() const;

  // What its documents' saves leave to the host.
  const SaveWaits& saveWaits() const;

 private:
  void quit();

  std::shared_ptr<const SaveWaits> saveWaits_;
  std::vector<std::shared_ptr<Document>> documents_;
  std::shared_ptr<Document> active_;
  int documentsMade_ = 0;
  bool visible_ = false;
  bool quit_ = false;
};

}  // namespace plexidune::word
