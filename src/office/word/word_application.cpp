// The Application object's members and its bookkeeping of open documents.
#include "office/word/word_application.h"

#include <algorithm>

#include "office/word/documents.h"
#include "office/word/selection.h"
#include "office/word/word_document.h"
#include "office/word/word_errors.h"

namespace plexidune::word {

using namespace automation;

const MemberTable<Application>& Application::members() {
  static const auto table = [] {
    MemberTable<Application> t;
    t.get(u"Name",
          [](Application&, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return u"Microsoft Word";
          })
        .defaultMember(u"Name")
        .get(u"Visible",
             [](Application& app, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return Variant::boolean(app.visible_);
             })
        .put(u"Visible",
             [](Application& app, Arguments& args, const Variant& value) {
               checkArguments(args, 0);
               app.visible_ = value.toBoolean();
             })
        .get(u"Documents",
             [](Application& app, Arguments& args) -> CallResult {
               ObjectRef documents = std::make_shared<Documents>(app.shared_from_this());
               // Documents(i): arguments of a property that takes none go to the default
               // member of what it returns, as dispatch interfaces apply them.
               if (!args.empty()) return documents->tryInvoke(u"", CallKind::Get, args);
               return documents;
             })
        .get(u"ActiveDocument",
             [](Application& app, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return ObjectRef(app.activeDocument());
             })
        .get(u"Selection",
             [](Application& app, Arguments& args) -> Variant {
               checkArguments(args, 0);
               app.activeDocument();  // Word has no selection without a document
               return ObjectRef(std::make_shared<Selection>(app.shared_from_this()));
             })
        .method(u"Quit", [](Application& app, Arguments& args) -> Variant {
          checkArguments(args, 3, {u"SaveChanges", u"OriginalFormat", u"RouteDocument"});
          app.quit();
          return {};
        });
    return t;
  }();
  return table;
}

CallResult Application::tryInvoke(std::u16string_view member, CallKind kind, Arguments& args) {
  if (quit_) return wordError(WordError::ServerUnavailable);
  return Dispatch<Application>::tryInvoke(member, kind, args);
}

void Application::ensureRunning() const {
  if (quit_) throw wordError(WordError::ServerUnavailable);
}

std::shared_ptr<Document> Application::addDocument() {
  auto document = std::make_shared<Document>(weak_from_this(),
                                             u"Document" + utf16(std::to_string(++documentsMade_)));
  documents_.push_back(document);
  active_ = document;
  return document;
}

std::shared_ptr<Document> Application::activeDocument() const {
  ensureRunning();
  if (!active_) throw wordError(WordError::NoDocumentOpen);
  return active_;
}

void Application::removeDocument(const Document& document) {
  std::erase_if(documents_, [&](const auto& d) { return d.get() == &document; });
  if (active_.get() == &document) active_ = documents_.empty() ? nullptr : documents_.back();
}

const SaveWaits& Application::saveWaits() const {
  static const SaveWaits none;
  return saveWaits_ ? *saveWaits_ : none;
}

const formats::doc::Document& Application::activeDocumentModel() const {
  return activeDocument()->model();
}

void Application::quit() {
  for (auto& document : std::vector(documents_)) document->close();
  quit_ = true;
}

}  // namespace plexidune::word
