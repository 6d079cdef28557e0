// One run of the converter: the host that stands in for the window, the tracing of the
// conversation, and the run itself.
#include "convert/run_one.h"

#include "conversion/all_text.h"
#include "conversion/convert_slides.h"
#include "conversion/launch.h"
#include "convert/office_choice.h"
#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "office/word/save_location.h"
#include "platform/automation/create_object.h"
#include "platform/automation/text.h"
#include "platform/automation/tracing.h"
#include "platform/scripting/file_system_object.h"
#include "shared/module1.h"

namespace plexidune::convert {

namespace fs = std::filesystem;
using namespace plexidune::automation;

namespace {

// The sink of the run in progress; the tracers write to it.
const MessageSink* currentSink = nullptr;

const char kProgram[] = "plexidune-convert: ";

// The converter's stand-in for the window: the check box is --markers, the bar a number,
// the message box a line, and the end of the program the end of one run.
class ConverterHost : public conversion::RunHost {
 public:
  ConverterHost(bool markers, const std::string& file) : markers_(markers), file_(file) {}

  std::int16_t Check1Value() override { return markers_ ? 1 : 0; }
  float Label1Width() override { return width_; }
  void SetLabel1Width(float twips) override { width_ = twips; }
  void MsgBox(const std::u16string& text) override {
    std::string message = utf8(readable(text));
    // One line for each deck, so that a batch's report reads line by line.
    for (auto pos = message.find("\r\n"); pos != std::string::npos; pos = message.find("\r\n"))
      message.replace(pos, 2, " ");
    end_.converted = text == conversion::kAllDone;
    end_.closing = end_.converted ? message + "\n" : failureMessage(file_, message);
  }
  void End() override {}

  const RunEnd& end() const { return end_; }

 private:
  bool markers_;
  const std::string& file_;
  float width_ = 4050;  // where the window's wait leaves the bar
  RunEnd end_;
};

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
  word::registerWord();
  chooseApplications(options);
  if (options.trace) traceClasses();
}

std::string shownName(const std::string& name) { return utf8(readable(pathUtf16(name))); }

std::string failureMessage(const std::string& name, const std::string& why) {
  return kProgram + shownName(name) + ": " + why + "\n";
}

RunEnd runOne(const Job& job, const Options& options, const MessageSink& sink) {
  if (!job.refusal.empty()) return {false, failureMessage(job.name, job.refusal)};
  currentSink = &sink;
  struct Reset {
    ~Reset() { currentSink = nullptr; }
  } reset;
  if (!isPresentationName(job.name) && !isPresentationPackage(job.presentation))
    return {false, failureMessage(job.name,
                                  "not a PowerPoint 97-2003 presentation (the name must end in "
                                  ".ppt)")};
  // The run names its document after the presentation; with an output folder the word
  // processor puts that document where the batch wants it.
  const fs::path beside = toPath(fromPath(job.presentation) + u".Plexidune.doc").lexically_normal();
  if (job.besideInput) {
    word::saveLocation = nullptr;
  } else {
    word::saveLocation = [beside, document = job.document](const fs::path& asked) {
      return asked == beside ? document : asked;
    };
  }
  PresentationPath = fromPath(job.presentation);
  conversion::LaunchApplications();
  ConverterHost host(options.markers, job.name);
  if (options.allText)
    conversion::ConvertAllText(host);
  else
    conversion::ConvertSlides(host);
  RunEnd end = host.end();
  if (end.closing.empty()) end.closing = failureMessage(job.name, "the run ended without a word");
  return end;
}

}  // namespace plexidune::convert
