// libFuzzer entry for the whole road a presentation travels: the bytes are saved as a
// presentation, our presentation program opens it, the conversion run walks it through
// automation and our word processor saves the document beside it, exactly as
// plexidune-convert does. Whatever the bytes, the run must end with its closing message; a
// run that says it is done must have left a Word document, one that could not read its
// presentation none, and no run may leave anything else.
// Built as all_text_fuzz, it makes the converter's fuller walk (--all-text) instead.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "conversion/convert_slides.h"
#include "conversion/launch.h"
#include "conversion/run.h"
#include "convert/end_program.h"
#include "formats/cfb/compound_file_reader.h"
#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "platform/automation/text.h"
#include "platform/scripting/file_system_object.h"

namespace {

namespace fs = std::filesystem;
using namespace plexidune;

// The converter's host, without a terminal: the bar's width is kept, the messages counted.
class QuietHost : public conversion::RunHost {
 public:
  bool markersWanted() override { return true; }  // markers on: more of the run is walked
  float progressWidth() override { return width_; }
  void setProgressWidth(float twips) override { width_ = twips; }
  void showMessage(const std::u16string&) override { ++messages; }
  void endProgram() override {}

  int messages = 0;

 private:
  float width_ = 4050;
};

fs::path folder;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "convert_fuzz: %s\n", what);
  std::abort();
}

std::vector<std::byte> contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::byte> out(bytes.size());
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

// A run that says it is done saved a Word document: a compound file whose WordDocument
// stream begins with the signature of a Word binary file.
void checkDocument(const fs::path& document) {
  const std::vector<std::byte> bytes = contentsOf(document);
  if (bytes.empty()) fault("a run said it was done but saved nothing");
  using formats::cfb::CompoundFileReader;
  auto file = CompoundFileReader::open(formats::Bytes(bytes.data(), bytes.size()));
  if (!file) fault("the saved document is not a compound file");
  auto word = file->find(0, u"WordDocument");
  if (!word || *word == CompoundFileReader::kNoEntry) fault("the saved document has no text");
  auto stream = file->read(*word);
  if (!stream || stream->bytes().size() < 2 || stream->bytes()[0] != std::byte{0xEC} ||
      stream->bytes()[1] != std::byte{0xA5})
    fault("the saved document's WordDocument stream does not begin with its signature");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A folder of this process's own, on memory where the machine has it: every input is
  // written and its document saved there.
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const std::string prefix = "plexidune-convert-fuzz-";
  // A run that crashed or was stopped (a fork-mode job ends so) left its folder behind.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      fs::remove_all(entry.path(), ec);
  }
  folder = base / (prefix + std::to_string(::getpid()));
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
  conversion::Run run;
  run.presentation = automation::utf16(presentation.string());
#ifdef PLEXIDUNE_FUZZ_ALL_TEXT
  run.allText = true;
#endif
  conversion::LaunchApplications(run);
  const bool unread = run.openFailure.has_value();
  QuietHost host;
  const conversion::RunOutcome outcome = conversion::Convert(run, host);

  if (host.messages != 1) fault("the run did not end with exactly one closing message");
  std::error_code ec;
  if (outcome.converted()) checkDocument(document);
  if (outcome.converted() != (outcome.document == run.outputPath && !outcome.document.empty()))
    fault("a run that says it is done names no document, or one that is not done names one");
  if (unread && fs::exists(document))
    fault("a presentation that could not be read left a document");
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path() != presentation && entry.path() != document)
      fault(("the run left " + entry.path().filename().string()).c_str());

  // What ending the program leaves for the next run: nothing, as the converter's workers do.
  convert::endProgram();
  fs::remove(document, ec);
  return 0;
}
