// plexidune-convert: the command-line host of the conversion run. For each presentation
// it makes the same acceptance test as a drop, the same launch as Start (without the wait,
// which exists for slow applications to start) and the same run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion/all_text.h"
#include "conversion/convert_slides.h"
#include "conversion/launch.h"
#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "platform/automation/create_object.h"
#include "platform/automation/member_path.h"
#include "platform/automation/text.h"
#include "platform/automation/tracing.h"
#include "platform/scripting/file_system_object.h"
#include "shared/module1.h"

namespace {

using namespace plexidune;
using namespace plexidune::automation;

const char kUsage[] =
    "usage: plexidune-convert [--markers] [--all-text] [--trace] PRESENTATION.ppt...\n"
    "\n"
    "Pulls the text of each PowerPoint 97-2003 presentation (every shape's text, the tables and\n"
    "the speaker notes, slide by slide) into a Word 97-2003 document saved beside it:\n"
    "talk.ppt gives talk.ppt.Plexidune.doc.\n"
    "\n"
    "  --markers   write the separator markers (Page No., WordsFromSlide, WordsFromNotePage)\n"
    "  --all-text  also write the text inside groups, the master's text and footers each\n"
    "              slide shows (before the slide's) and the slide's comments (after its notes,\n"
    "              as \"Author: text\"; marked WordsFromComments with --markers)\n"
    "  --trace     write the whole automation conversation to standard error\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any failed, 2 for a usage error.\n";

// The converter's stand-in for the window: the check box is --markers, the bar a number,
// the message box a line on the terminal, and the end of the program the end of one run.
class ConverterHost : public conversion::RunHost {
 public:
  ConverterHost(bool markers, std::string file) : markers_(markers), file_(std::move(file)) {}

  std::int16_t Check1Value() override { return markers_ ? 1 : 0; }
  float Label1Width() override { return width_; }
  void SetLabel1Width(float twips) override { width_ = twips; }
  void MsgBox(const std::u16string& text) override {
    std::string message = utf8(text);
    for (auto pos = message.find("\r\n"); pos != std::string::npos; pos = message.find("\r\n"))
      message.replace(pos, 2, "\n");
    succeeded_ = text == conversion::kAllDone;
    if (succeeded_)
      std::printf("%s\n", message.c_str());
    else
      std::fprintf(stderr, "plexidune-convert: %s: %s\n", file_.c_str(), message.c_str());
  }
  void End() override {}

  bool succeeded() const { return succeeded_; }

 private:
  bool markers_;
  std::string file_;
  float width_ = 4050;  // where the window's wait leaves the bar
  bool succeeded_ = false;
};

void registerClasses() {
  scripting::registerFileSystemObject();
  powerpoint::registerPowerPoint();
  word::registerWord();
}

// Wraps every object the applications hand out, from their creation on, in a tracer.
void traceClasses() {
  const TraceSink sink = [](const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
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

// The drop's acceptance test: the extension, as the file-system object gives it, is "PPT"
// in upper case.
bool isPresentationName(std::u16string path) {
  ObjectRef fso = CreateObject(u"Scripting.FileSystemObject");
  return upperCase(call(fso, u"GetExtensionName", {byRef(path)}).toString()) == u"PPT";
}

// What the end of the program would leave behind for the next run: nothing.
void endProgram() {
  powerpoint::endInstance();
  PresentationPath.clear();
  WordApp.reset();
  PowerPointApp.reset();
  CurrentShape.reset();
  OutputPath.clear();
  conversion::OpenFailure.reset();
}

}  // namespace

int main(int argc, char** argv) {
  bool markers = false, trace = false, allText = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::puts("Plexidune 2.00");
      return 0;
    } else if (arg == "--markers") {
      markers = true;
    } else if (arg == "--all-text") {
      allText = true;
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--") {
      files.insert(files.end(), argv + i + 1, argv + argc);
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "plexidune-convert: unknown option %s\n\n%s", arg.c_str(), kUsage);
      return 2;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  registerClasses();
  if (trace) traceClasses();

  bool anyFailed = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    if (files.size() > 1) std::printf("[%zu/%zu] %s\n", i + 1, files.size(), file.c_str());
    std::fflush(stdout);
    if (!isPresentationName(utf16(file))) {
      std::fprintf(stderr,
                   "plexidune-convert: %s: not a PowerPoint 97-2003 presentation (the name "
                   "must end in .ppt)\n",
                   file.c_str());
      anyFailed = true;
      continue;
    }
    std::error_code ec;
    auto absolute = std::filesystem::absolute(toPath(utf16(file)), ec);
    PresentationPath = ec ? utf16(file) : fromPath(absolute);
    conversion::LaunchApplications();
    ConverterHost host(markers, file);
    if (allText)
      conversion::ConvertAllText(host);
    else
      conversion::ConvertSlides(host);
    anyFailed = anyFailed || !host.succeeded();
    endProgram();
  }
  return anyFailed ? 1 : 0;
}
