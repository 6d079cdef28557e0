// libFuzzer entry for the whole road a presentation travels: the bytes are saved as a
// presentation, our presentation program opens it, the conversion run walks it through
// automation and our word processor saves the document beside it, exactly as
// plexidune-convert does. Whatever the bytes, the run must end with its closing message; a
// run that says it is done must have left a document, and no run may leave anything else.
// Built as all_text_fuzz, it makes the converter's fuller walk (--all-text) instead.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "conversion/all_text.h"
#include "conversion/convert_slides.h"
#include "conversion/launch.h"
#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "platform/automation/text.h"
#include "platform/scripting/file_system_object.h"
#include "shared/module1.h"

namespace {

namespace fs = std::filesystem;
using namespace plexidune;

// The converter's host, without a terminal: the bar's width is kept, the message noted.
class QuietHost : public conversion::RunHost {
 public:
  std::int16_t Check1Value() override { return 1; }  // markers on: more of the run is walked
  float Label1Width() override { return width_; }
  void SetLabel1Width(float twips) override { width_ = twips; }
  void MsgBox(const std::u16string& text) override {
    ++messages;
    done = text == conversion::kAllDone;
  }
  void End() override {}

  int messages = 0;
  bool done = false;

 private:
  float width_ = 4050;
};

fs::path folder;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "convert_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A folder of this process's own, on memory where the machine has it: every input is
  // written and its document saved there.
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  folder = base / ("plexidune-convert-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  scripting::registerFileSystemObject();
  powerpoint::registerPowerPoint();
  word::registerWord();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path presentation = folder / "deck.ppt";
  const fs::path document = folder / "deck.ppt.Plexidune.doc";
  {
    std::ofstream out(presentation, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  PresentationPath = automation::utf16(presentation.string());
  conversion::LaunchApplications();
  QuietHost host;
#ifdef PLEXIDUNE_FUZZ_ALL_TEXT
  conversion::ConvertAllText(host);
#else
  conversion::ConvertSlides(host);
#endif

  if (host.messages != 1) fault("the run did not end with exactly one closing message");
  std::error_code ec;
  if (host.done && fs::file_size(document, ec) == 0)
    fault("a run said it was done but saved nothing");
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path() != presentation && entry.path() != document)
      fault(("the run left " + entry.path().filename().string()).c_str());

  // What ending the program leaves for the next run: nothing.
  powerpoint::endInstance();
  PresentationPath.clear();
  WordApp.reset();
  PowerPointApp.reset();
  CurrentShape.reset();
  OutputPath.clear();
  conversion::OpenFailure.reset();
  fs::remove(document, ec);
  return 0;
}
