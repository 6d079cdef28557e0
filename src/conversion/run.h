// One conversion run as a value: what it was asked, the two applications it drives, where
// its walk stands, and what it did. The host owns it and hands it down to the launch, the
// walk and the save; nothing below the host keeps any of it. The window holds one for its
// whole life (its module's globals are the window's names for its parts); the converter
// makes a fresh one for each presentation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "conversion/document_format.h"
#include "platform/automation/object.h"

namespace plexidune::conversion {

// How a run ended, as the host needs to know it: whether the presentation asked for became
// a document, and if not, why.
enum class RunStatus {
  Converted,            // the presentation asked for was read and its document saved
  NotRead,              // it could not be opened, and none was open before: no document
  NothingOpen,          // no presentation was ever opened, nor asked to be: no document
  NotSaved,             // the walk ran, but its document could not be saved
  EarlierPresentation,  // it could not be opened; the document holds the one opened before
};

struct RunOutcome {
  RunStatus status = RunStatus::NothingOpen;
  std::u16string walked;                      // the presentation walked; empty when none was open
  std::u16string document;                    // the document saved; empty when none was
  std::optional<std::u16string> openFailure;  // why the presentation asked for was not read
  std::optional<std::u16string> saveFailure;  // why the document was not saved
  std::int32_t slides = 0;                    // the slides of the one walked, as the walk counted

  bool converted() const { return status == RunStatus::Converted; }
};

struct Run {
  // What the run was asked. The separator markers are not here: they are the host's to
  // answer anew for each one (the window's check box may change while the run writes).
  std::u16string presentation;  // the presentation the launch opens
  std::u16string document;      // where the document goes; empty: beside the one walked
  bool allText = false;         // the fuller walk (see all_text.h) instead of the plain one
  DocumentFormat format;        // what SaveAs is told to save: the window's, Word 97-2003

  // The applications: obtained by the launch, released at the end of the run.
  automation::ObjectRef wordApp;
  automation::ObjectRef powerPointApp;

  // Where the walk stands: the slide being converted, counted from 1, and the shape the
  // current pass visits.
  std::int32_t slideIndex = 0;
  automation::ObjectRef currentShape;
  std::int32_t slideCount = 0;  // the presentation's slides, as the walk last counted them

  // What the launch did. The presentation its last successful Open opened is the one the
  // walk reads and the document is named after: a later drop or a later launch whose Open
  // fails does not change it, since that presentation stays open. Empty while no Open has
  // succeeded. The failure is that of the last launch's Open, in the presentation
  // program's words.
  std::u16string opened;
  std::optional<std::u16string> openFailure;
  // Why the word processor could not be created, in the system's words.
  std::optional<std::u16string> wordStartFailure;

  // What the save did: the name SaveAs was handed (the window's OutputPath), and how the
  // run ended, set by its last steps.
  std::u16string outputPath;
  RunOutcome outcome;
};

}  // namespace plexidune::conversion
