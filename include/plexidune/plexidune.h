// libplexidune: PowerPoint 97-2003 presentations read and converted from a C++ program, by the
// same run that the plexidune-convert program makes, so that a document written here is the
// converter's document byte for byte, but for the moment of its save, which it records.
//
//   #include <plexidune/plexidune.h>
//
//   plexidune::Opened opened = plexidune::Deck::open("talk.ppt");
//   if (!opened) { std::cerr << opened.reason << '\n'; return 1; }
//   for (const plexidune::Slide& slide : opened.deck->slides()) ...
//   plexidune::ConvertOptions options;
//   options.markers = true;
//   plexidune::Conversion done = opened.deck->convert(options);
//   if (!done) std::cerr << done.reason << '\n';
//
// Failures are values, never exceptions: every function returns a result whose `status`
// says what happened and whose `reason` says why in a person's words (the words the
// converter prints). No function of this interface throws.
//
// Text is UTF-8 in and out. File names are UTF-8 on Windows; on Linux they are the system's
// bytes, passed through unchanged whether or not they are UTF-8.
//
// A conversion uses what a desktop shares: the process's registry of the applications the
// run creates (this library registers its own, unless the program has registered others)
// and its one presentation program and clipboard, which it leaves empty again. Openings and
// conversions in one process therefore run one at a time: calls from several threads wait
// for each other. A deck's slides, once opened, are its own and may be read from any thread.
//
// Stability: the names below keep their meaning across the 2.x releases; an incompatible
// change comes with a new major version, and with it a new inline namespace, so that a
// program built against one cannot link against the other by mistake.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#define PLEXIDUNE_VERSION_MAJOR 2
#define PLEXIDUNE_VERSION_MINOR 0
#define PLEXIDUNE_VERSION_STRING "2.00"
// One number for comparisons in the preprocessor: 20000 for 2.00.
#define PLEXIDUNE_VERSION (PLEXIDUNE_VERSION_MAJOR * 10000 + PLEXIDUNE_VERSION_MINOR * 100)

namespace plexidune {
inline namespace v2 {

// The version of the library the program runs with, as "2.00"; PLEXIDUNE_VERSION_STRING is
// the one it was compiled against.
std::string_view version();

// What happened.
enum class Status {
  Ok,        // the deck was opened, or its document written
  NotRead,   // the deck could not be read: missing, unreadable, not a PowerPoint 97-2003
             // presentation, password-protected, damaged; no document was written
  NotSaved,  // the deck was read but its document could not be saved; none was left behind
  Refused,   // the request cannot be met as asked (a format this build does not write, a
             // deck from memory without a document name); nothing was read or written
};

// The document formats, named as the converter's --to option names them.
enum class Format {
  Doc,   // Word 97-2003 (.doc), the converter's default
  Docx,  // Word 2007 and later
  Txt,   // plain text
  Html,
  Odt,  // OpenDocument text
  Md,   // Markdown
};

// "doc", "docx", "txt", "html", "odt", "md": the --to name, also the document's extension.
std::string_view formatName(Format format);
// The format of a --to name (in lower case), or none.
std::optional<Format> formatFromName(std::string_view name);
// Whether this build writes documents of `format`; one it does not is Refused by convert.
bool formatAvailable(Format format);

// A table as the slide shows it: `rows` x `columns` cells, row by row. A merged cell's text
// is in its top-left position; the positions it covers are empty.
struct Table {
  int rows = 0;
  int columns = 0;
  std::vector<std::string> cells;  // rows * columns texts

  const std::string& cell(int row, int column) const {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)];
  }
};

// One slide's text, in the order PowerPoint draws its shapes (back to front, groups opened).
// In every text, paragraphs are separated by '\n' and a line break inside a paragraph is
// '\v', as PowerPoint keeps them; fields (slide number, date, footer) are shown as
// PowerPoint shows them.
struct Slide {
  int number = 0;                  // counted from 1
  bool hidden = false;             // hidden in the slide show (the converter still reads it)
  std::vector<std::string> texts;  // each shape's text that is not empty, tables apart
  std::vector<Table> tables;
  std::string notes;  // the notes page's texts, one after the other; empty when none
};

struct Opened;

// What a conversion is asked.
struct ConvertOptions {
  Format format = Format::Doc;
  // The separator markers ("Page No.", "WordsFromSlide", "WordsFromNotePage"): --markers.
  bool markers = false;
  // The fuller walk (groups, master, footers, comments): --all-text.
  bool allText = false;
  // Where the document goes. Empty: beside the deck, named as the converter names it
  // (talk.ppt gives talk.ppt.Plexidune.doc); a deck opened from memory needs a name here.
  std::string document;
};

// How a conversion ended.
struct Conversion {
  Status status = Status::Refused;
  std::string reason;       // why it failed, in the converter's words; empty when Ok
  std::string message;      // the run's closing message ("OK,All Done." when Ok), lines
                            // separated by '\n'
  int slides = 0;           // slides the deck has, all of them walked when Ok
  std::uint64_t bytes = 0;  // the size of the document written
  std::string document;     // where it was written; empty when none was

  explicit operator bool() const { return status == Status::Ok; }
};

// An open presentation: its slides read once, at opening. Movable, not copyable.
class Deck {
 public:
  // Opens the presentation at `path` (read only; the file is never written or locked).
  static Opened open(const std::string& path);
  // Opens a presentation held in memory. `name` is the file name the messages give it and
  // the document would have beside it (only its last part counts).
  static Opened fromBytes(std::string_view bytes, const std::string& name = "presentation.ppt");

  Deck(Deck&&) noexcept;
  Deck& operator=(Deck&&) noexcept;
  ~Deck();

  // The path it was opened from, made absolute; for a deck from memory, its name.
  const std::string& path() const;
  const std::vector<Slide>& slides() const;

  // Converts the deck as the converter would, into a document of `options.format`.
  // A deck opened from a path is read again from that path by the run, as the converter
  // reads it; one from memory is run from a private copy the library removes afterwards.
  Conversion convert(const ConvertOptions& options = {}) const;

 private:
  struct State;
  explicit Deck(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// What opening a deck gave: the deck, or why there is none.
struct Opened {
  Status status = Status::NotRead;
  std::string reason;  // empty when Ok
  std::optional<Deck> deck;

  explicit operator bool() const { return status == Status::Ok; }
};

// Opens `presentation` and converts it: Deck::open followed by convert.
Conversion convertFile(const std::string& presentation, const ConvertOptions& options = {});

}  // namespace v2
}  // namespace plexidune
