// Registering the word processor under its programmatic identifier.
#include "office/word/application.h"

#include "office/word/documents.h"
#include "office/word/paragraphs.h"
#include "office/word/range.h"
#include "office/word/selection.h"
#include "office/word/word_application.h"
#include "office/word/word_document.h"
#include "platform/automation/create_object.h"

namespace plexidune::word {

namespace {

// Makes every class's member table. A host registers the program before its runs, so the
// tables are made once for them all: the converter's workers, forked after registration,
// find them made instead of each making them again in its first run.
void makeMemberTables() {
  Application::members();
  Documents::members();
  Document::members();
  Paragraphs::members();
  Range::members();
  Selection::members();
}

}  // namespace

void registerWord(std::shared_ptr<const SaveWaits> waits) {
  makeMemberTables();
  automation::registerClass(u"Word.Application", [waits = std::move(waits)] {
    return automation::ObjectRef(std::make_shared<Application>(waits));
  });
}

}  // namespace plexidune::word
