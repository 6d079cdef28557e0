// The library's interface over the converter's own parts: a deck's slides read by the
// presentation program's opening of a file (the same reader, the same refusals in the same
// words, the same notes pages), and a conversion made by the converter's run (runDeck), so
// that there is one truth of what a deck holds and of what its document is.
#include <plexidune/plexidune.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <random>

#include "conversion/document_name.h"
#include "library/deck_run.h"
#include "office/powerpoint/application.h"
#include "office/powerpoint/presentation_file.h"
#include "office/word/application.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/create_object.h"
#include "platform/automation/text.h"
#include "platform/clipboard/clipboard.h"
#include "platform/scripting/file_system_object.h"

namespace plexidune {
inline namespace v2 {

namespace ppt = formats::ppt;
using automation::pathBytes;
using automation::pathUtf16;

namespace {

// The library's file names are UTF-8 on Windows and bytes on Linux; the run's are UTF-16,
// in which bytes that are not UTF-8 travel as lone surrogates, so both ways are lossless.
std::u16string runPath(const std::string& path) { return pathUtf16(path); }
std::string libraryPath(const std::u16string& path) { return pathBytes(path); }

// A text of the run or the reader as the caller gets it: UTF-8, lines and paragraphs
// separated by '\n', file names' stray bytes shown as \xNN.
std::string callerText(std::u16string_view text) {
  std::u16string shown = automation::readable(text);
  std::u16string out;
  out.reserve(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == u'\r') {
      out += u'\n';
      if (i + 1 < shown.size() && shown[i + 1] == u'\n') ++i;
    } else {
      out += shown[i];
    }
  }
  return automation::utf8(out);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

void collectShapes(const std::vector<ppt::Shape>& shapes, Slide& slide) {
  for (const ppt::Shape& shape : shapes) {
    if (shape.kind == ppt::ShapeKind::Group) {
      collectShapes(shape.members, slide);
    } else if (shape.kind == ppt::ShapeKind::Table && shape.table) {
      const ppt::Table& model = *shape.table;
      Table table;
      table.rows = model.rows;
      table.columns = model.columns;
      table.cells.resize(static_cast<std::size_t>(model.rows) *
                         static_cast<std::size_t>(model.columns));
      for (const ppt::TableCell& cell : model.cells)
        if (cell.row >= 0 && cell.row < model.rows && cell.column >= 0 &&
            cell.column < model.columns)
          table.cells[static_cast<std::size_t>(cell.row) * static_cast<std::size_t>(model.columns) +
                      static_cast<std::size_t>(cell.column)] = callerText(cell.text);
      slide.tables.push_back(std::move(table));
    } else if (shape.hasTextFrame && !shape.text.empty()) {
      slide.texts.push_back(callerText(shape.text));
    }
  }
}

std::vector<Slide> slidesOf(const ppt::Presentation& model) {
  std::vector<Slide> slides;
  slides.reserve(model.slides.size());
  for (const ppt::Slide& page : model.slides) {
    Slide slide;
    slide.number = static_cast<int>(slides.size()) + 1;
    slide.hidden = page.hidden;
    collectShapes(page.shapes, slide);
    // The notes page's texts, as the notes pass of the walk reads them (the slide's image
    // on the page has none).
    Slide notes;
    collectShapes(page.notesShapes, notes);
    for (const std::string& text : notes.texts) {
      if (!slide.notes.empty()) slide.notes += '\n';
      slide.notes += text;
    }
    slides.push_back(std::move(slide));
  }
  return slides;
}

// A folder only this process's user can enter, for a deck held in memory, removed with it.
class PrivateFolder {
 public:
  static std::optional<PrivateFolder> make(std::string& why) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
      why = "there is no folder for temporary files: " + ec.message();
      return std::nullopt;
    }
    std::random_device device;
    std::mt19937_64 random(
        device() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      const auto folder = base / ("plexidune-" + std::to_string(random()));
      if (std::filesystem::create_directory(folder, ec)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        return PrivateFolder(folder);
      }
      if (ec && ec != std::errc::file_exists) break;
    }
    why = "no temporary folder could be made in " + base.string() +
          (ec ? ": " + ec.message() : std::string());
    return std::nullopt;
  }
  PrivateFolder(PrivateFolder&& other) noexcept : folder_(std::move(other.folder_)) {
    other.folder_.clear();
  }
  PrivateFolder& operator=(PrivateFolder&& other) noexcept {
    if (this != &other) {
      remove();
      folder_ = std::move(other.folder_);
      other.folder_.clear();
    }
    return *this;
  }
  ~PrivateFolder() { remove(); }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  explicit PrivateFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void remove() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
};

// The applications the run creates, registered unless the program has registered its own
// (the converter registers them with its tracers and its saves' host).
void ensureApplications() {
  if (!automation::factoryFor(u"Scripting.FileSystemObject")) scripting::registerFileSystemObject();
  if (!automation::factoryFor(u"Powerpoint.Application")) powerpoint::registerPowerPoint();
  if (!automation::factoryFor(u"Word.Application")) word::registerWord();
}

// The lock that openings and conversions take: what the applications share in the process
// is used by one of them at a time.
std::mutex& conversions() {
  static std::mutex mutex;
  return mutex;
}

Opened failedOpen(Status status, std::string reason) {
  Opened opened;
  opened.status = status;
  opened.reason = std::move(reason);
  return opened;
}

}  // namespace

struct Deck::State {
  std::string path;                   // absolute; for a deck from memory, its name
  std::u16string runPresentation;     // the file the run opens
  std::optional<PrivateFolder> copy;  // where a deck from memory is kept for the run
  std::vector<Slide> slides;
};

std::string_view version() { return PLEXIDUNE_VERSION_STRING; }

std::string_view formatName(Format format) {
  switch (format) {
    case Format::Doc:
      return "doc";
    case Format::Docx:
      return "docx";
    case Format::Txt:
      return "txt";
    case Format::Html:
      return "html";
    case Format::Odt:
      return "odt";
    case Format::Md:
      return "md";
  }
  return "doc";
}

std::optional<Format> formatFromName(std::string_view name) {
  for (Format format :
       {Format::Doc, Format::Docx, Format::Txt, Format::Html, Format::Odt, Format::Md})
    if (formatName(format) == name) return format;
  return std::nullopt;
}

bool formatAvailable(Format format) {
  return conversion::documentFormatNamed(formatName(format)).has_value();
}

Deck::Deck(std::unique_ptr<State> state) : state_(std::move(state)) {}
Deck::Deck(Deck&&) noexcept = default;
Deck& Deck::operator=(Deck&&) noexcept = default;
Deck::~Deck() = default;

const std::string& Deck::path() const { return state_->path; }
const std::vector<Slide>& Deck::slides() const { return state_->slides; }

Opened Deck::open(const std::string& path) {
  try {
    std::lock_guard lock(conversions());
    // A deck with a password is refused, with the words that say so: the library takes no
    // passwords yet.
    powerpoint::Passwords none;
    auto presentation = powerpoint::openPresentationFile(runPath(path), none);
    auto state = std::make_unique<State>();
    state->runPresentation = presentation->fullName;
    state->path = libraryPath(presentation->fullName);
    state->slides = slidesOf(presentation->model);
    Opened opened;
    opened.status = Status::Ok;
    opened.deck.emplace(Deck(std::move(state)));
    return opened;
  } catch (const automation::AutomationError& e) {
    return failedOpen(Status::NotRead, callerText(e.description()));
  } catch (const std::bad_alloc&) {
    return failedOpen(Status::NotRead, "there is not enough memory to read " + path + ".");
  } catch (const std::exception& e) {
    return failedOpen(Status::NotRead, path + ": " + e.what());
  }
}

Opened Deck::fromBytes(std::string_view bytes, const std::string& name) {
  std::string fileName = std::filesystem::path(name).filename().string();
  if (fileName.empty() || fileName == "." || fileName == "..") fileName = "presentation.ppt";
  try {
    std::string why;
    std::optional<PrivateFolder> copy = PrivateFolder::make(why);
    if (!copy)
      return failedOpen(Status::NotRead, "PowerPoint could not open \"" + name + "\": " + why);
    const std::filesystem::path file = copy->folder() / std::filesystem::path(fileName);
    {
      std::ofstream out(file, std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out)
        return failedOpen(Status::NotRead, "PowerPoint could not open \"" + name +
                                               "\": its private copy could not be written in " +
                                               copy->folder().string() + ".");
    }
    const std::string filePath = libraryPath(automation::fromPath(file));
    Opened opened = open(filePath);
    if (!opened) {
      opened.reason = replaced(opened.reason, filePath, name);
      return opened;
    }
    opened.deck->state_->path = name;
    opened.deck->state_->copy = std::move(copy);
    return opened;
  } catch (const std::bad_alloc&) {
    return failedOpen(Status::NotRead, "there is not enough memory to read " + name + ".");
  } catch (const std::exception& e) {
    return failedOpen(Status::NotRead, name + ": " + e.what());
  }
}

Conversion Deck::convert(const ConvertOptions& options) const {
  Conversion done;
  done.slides = static_cast<int>(state_->slides.size());
  if (!formatAvailable(options.format)) {
    done.reason = "this build of Plexidune does not write documents of the format " +
                  std::string(formatName(options.format)) + ".";
    return done;
  }
  const std::u16string extension = u"." + automation::utf16(formatName(options.format));
  std::u16string document;
  if (!options.document.empty()) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(automation::toPath(runPath(options.document)), ec);
    document = ec ? runPath(options.document) : automation::fromPath(absolute.lexically_normal());
  } else if (state_->copy) {
    done.reason = "the deck " + state_->path +
                  " was opened from memory and has no folder of its own: name its document.";
    return done;
  } else {
    document = conversion::documentNameFor(state_->runPresentation, extension);
  }
  try {
    library::DeckRunEnd end;
    {
      std::lock_guard lock(conversions());
      ensureApplications();
      end = library::runDeck(
          {state_->runPresentation, document, options.allText, options.markers,
           conversion::documentFormatNamed(formatName(options.format)).value_or(conversion::DocumentFormat{})});
      // What the run leaves in the process outside its own value, cleared as a new process
      // would find it: the presentation program's one instance and the clipboard.
      powerpoint::endInstance();
      clipboard::setContent({});
    }
    const conversion::RunOutcome& outcome = end.outcome;
    switch (outcome.status) {
      case conversion::RunStatus::Converted:
        done.status = Status::Ok;
        break;
      case conversion::RunStatus::NotSaved:
        done.status = Status::NotSaved;
        break;
      default:
        done.status = Status::NotRead;
        break;
    }
    done.message = callerText(end.message);
    if (outcome.openFailure)
      done.reason = callerText(*outcome.openFailure);
    else if (outcome.saveFailure)
      done.reason = callerText(*outcome.saveFailure);
    else if (!done)
      done.reason = done.message;
    if (!outcome.document.empty()) {
      done.document = libraryPath(outcome.document);
      std::error_code ec;
      done.bytes = std::filesystem::file_size(automation::toPath(outcome.document), ec);
      if (ec) done.bytes = 0;
    }
    if (state_->copy) {
      const std::string copy = libraryPath(automation::fromPath(state_->copy->folder() / ""));
      done.reason = replaced(done.reason, copy, "");
      done.message = replaced(done.message, copy, "");
    }
  } catch (const std::bad_alloc&) {
    done.status = Status::NotRead;
    done.reason = "there was not enough memory to convert " + state_->path + ".";
  } catch (const std::exception& e) {
    done.status = Status::NotRead;
    done.reason = state_->path + ": " + e.what();
  }
  return done;
}

Conversion convertFile(const std::string& presentation, const ConvertOptions& options) {
  Opened opened = Deck::open(presentation);
  if (!opened) {
    Conversion failed;
    failed.status = opened.status;
    failed.reason = opened.reason;
    return failed;
  }
  return opened.deck->convert(options);
}

}  // namespace v2
}  // namespace plexidune
