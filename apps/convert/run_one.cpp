// One run of the converter: the host that stands in for the window, the tracing of the
// conversation, and the run itself.
#include "convert/run_one.h"

#include "conversion/convert_slides.h"
#include "conversion/launch.h"
#include "conversion/run.h"
#include "convert/office_choice.h"
#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "platform/automation/create_object.h"
#include "platform/automation/terminal_text.h"
#include "platform/automation/text.h"
#include "platform/automation/tracing.h"
#include "platform/scripting/file_system_object.h"
#include "platform/translation/translated.h"

namespace plexidune::convert {

using namespace plexidune::automation;

namespace {

// The sink of the run in progress; the tracers write to it.
const MessageSink* currentSink = nullptr;

const char kProgram[] = "plexidune-convert: ";

// The converter's stand-in for the window: the check box is --markers, the bar a number,
// the message box a line kept for the caller, and the end of the program the end of one run.
class ConverterHost : public conversion::RunHost {
 public:
  explicit ConverterHost(bool markers) : markers_(markers) {}

  bool markersWanted() override { return markers_; }
  float progressWidth() override { return width_; }
  void setProgressWidth(float twips) override { width_ = twips; }
  void showMessage(const std::u16string& text) override {
    message_ = utf8(readable(text));
    // One line for each deck, so that a batch's report reads line by line.
    for (auto pos = message_.find("\r\n"); pos != std::string::npos; pos = message_.find("\r\n"))
      message_.replace(pos, 2, " ");
    message_ = escapedForTerminal(message_, false);
  }
  void endProgram() override {}

  // The closing message, empty until the run has shown it.
  const std::string& message() const { return message_; }

 private:
  bool markers_;
  float width_ = 4050;  // where the window's wait leaves the bar
  std::string message_;
};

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

}  // namespace

void registerClasses(const Options& options) {
  scripting::registerFileSystemObject();
  powerpoint::registerPowerPoint();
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
  if (!isPresentationName(job.name))
    return {false,
            failureMessage(job.name, translation::tr("not a PowerPoint 97-2003 presentation (the "
                                                     "name must end in .ppt)"))};
  // The run is asked for the document where the batch wants it: beside the presentation
  // unless an output folder says otherwise.
  conversion::Run run;
  run.presentation = fromPath(job.presentation);
  run.document = fromPath(job.document);
  run.allText = options.allText;
  conversion::LaunchApplications(run);
  ConverterHost host(options.markers);
  const conversion::RunOutcome outcome = conversion::Convert(run, host);
  RunEnd end;
  end.converted = outcome.converted();
  if (host.message().empty())
    end.closing = failureMessage(job.name, translation::tr("the run ended without a word"));
  else
    end.closing = end.converted ? host.message() + "\n" : failureMessage(job.name, host.message());
  return end;
}

}  // namespace plexidune::convert
