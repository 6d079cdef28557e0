// One run of the converter: the tracing of the conversation, and the run itself (the
// library's run of one deck, with its host that stands in for the window).
#include "convert/run_one.h"

#include "convert/office_choice.h"
#include "convert/output_format.h"
#include "library/deck_run.h"
#include "office/powerpoint/application.h"
#include "office/powerpoint/presentation_file.h"
#include "office/word/application.h"
#include "platform/automation/create_object.h"
#include "platform/automation/terminal_text.h"
#include "platform/automation/text.h"
#include "platform/automation/tracing.h"
#include "platform/scripting/file_system_object.h"
#include "platform/translation/translated.h"

namespace plexidune::convert {

using namespace plexidune::automation;
namespace fs = std::filesystem;

namespace {

// The sink of the run in progress; the tracers write to it.
const MessageSink* currentSink = nullptr;

const char kProgram[] = "plexidune-convert: ";

// The run's closing message as one line of the report, so that a batch's report reads line
// by line.
std::string shownClosing(const std::u16string& text) {
  std::string message = utf8(readable(text));
  for (auto pos = message.find("\r\n"); pos != std::string::npos; pos = message.find("\r\n"))
    message.replace(pos, 2, " ");
  return escapedForTerminal(message, false);
}

// The word processor's saves, as the host wants them: set by a worker that has a flusher.
const std::shared_ptr<word::SaveWaits> runSaveWaits = std::make_shared<word::SaveWaits>();

// Wraps every object the applications hand out, from their creation on, in a tracer.
void traceClasses() {
  const TraceSink sink = [](const std::string& line) {
    if (currentSink) (*currentSink)(true, line + "\n");
  };
  const struct {
    const char16_t* progId;
    const char16_t* label;
  } classes[] = {{u"Word.Application", u"WordApp"},
                 {u"Powerpoint.Application", u"PowerPointApp"},
                 {u"Scripting.FileSystemObject", u"FileSystemObject"}};
  for (const auto& c : classes) {
    ObjectFactory inner = factoryFor(c.progId);
    if (!inner) continue;
    std::u16string progId = c.progId, label = c.label;
    registerClass(progId, [=] {
      try {
        ObjectRef object = traced(inner(), label, sink);
        sink("create " + utf8(progId) + " -> " + describe(Variant(object)));
        return object;
      } catch (const AutomationError& e) {
        sink("create " + utf8(progId) + " !! error " + std::to_string(e.number()) + ": " +
             utf8(e.description()));
        throw;
      }
    });
  }
}

// Why a file named directly whose name is not a presentation's is not converted, from its
// content; empty when it is a PowerPoint file after all.
std::string notAPresentation(const fs::path& file) {
  namespace ppt = formats::ppt;
  ppt::FileKind kind;
  try {
    kind = powerpoint::presentationFileKind(fromPath(file));
  } catch (const AutomationError& e) {
    std::string why = utf8(e.description());
    const auto colon = why.find("\": ");
    return colon == std::string::npos ? why : why.substr(colon + 3);
  }
  if (ppt::isPowerPointFile(kind)) return {};
  using translation::tr;
  switch (kind) {
    case ppt::FileKind::Zip:
      if (isPresentationPackage(file)) return {};
      return tr("not a presentation: it is a zip archive, but no PowerPoint 2007 or later "
                "package");
    case ppt::FileKind::EncryptedPackage:
      return tr("not a PowerPoint 97-2003 presentation: it is a password-protected Office 2007 "
                "or later document");
    case ppt::FileKind::OtherCompoundFile:
      return tr("not a PowerPoint 97-2003 presentation: it is a compound file of another "
                "program (a Word or Excel document, say)");
    default:
      return tr("not a PowerPoint 97-2003 presentation: neither its name (.ppt, .pps or .pot) "
                "nor its content says it is one");
  }
}

}  // namespace

void registerClasses(const Options& options, powerpoint::Passwords passwords) {
  scripting::registerFileSystemObject();
  powerpoint::registerPowerPoint(std::move(passwords));
  word::registerWord(runSaveWaits);
  chooseApplications(options);
  if (options.trace) traceClasses();
}

word::SaveWaits& saveWaitsOfRuns() { return *runSaveWaits; }

std::string shownName(const std::string& name) { return quotedName(pathUtf16(name)); }

std::string failureMessage(const std::string& name, const std::string& why) {
  return kProgram + shownName(name) + ": " + escapedForTerminal(why, false) + "\n";
}

RunEnd runOne(const Job& job, const Options& options, const MessageSink& sink) {
  if (!job.refusal.empty()) return {false, failureMessage(job.name, job.refusal)};
  currentSink = &sink;
  struct Reset {
    ~Reset() { currentSink = nullptr; }
  } reset;
  if (!isPresentationName(job.name) && !isConvertibleName(job.name))
    if (std::string why = notAPresentation(job.presentation); !why.empty())
      return {false, failureMessage(job.name, why)};
  // The run is asked for the document where the batch wants it: beside the presentation
  // unless an output folder says otherwise. The library's run of one deck stands in for
  // the window: the check box is --markers, and the message box a line kept for the caller.
  const library::DeckRunEnd run =
      library::runDeck({fromPath(job.presentation), fromPath(job.document), options.allText,
                        options.markers,
                        documentFormat(options.to).value_or(conversion::DocumentFormat{})});
  const std::string message = shownClosing(run.message);
  RunEnd end;
  end.converted = run.outcome.converted();
  end.slides = run.outcome.slides;
  if (message.empty())
    end.closing = failureMessage(job.name, translation::tr("the run ended without a word"));
  else
    end.closing = end.converted ? message + "\n" : failureMessage(job.name, message);
  return end;
}

}  // namespace plexidune::convert
