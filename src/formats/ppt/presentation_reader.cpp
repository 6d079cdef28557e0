// From file bytes to the presentation model: compound file, current user, edit chain,
// document, slide list, and each slide's and notes page's drawing.
#include "formats/ppt/presentation_reader.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "formats/cfb/compound_file_reader.h"
#include "formats/ppt/drawing_reader.h"
#include "formats/ppt/encrypted_document.h"
#include "formats/ppt/headers_footers.h"
#include "formats/ppt/persist_directory.h"
#include "formats/ppt/powerpoint95_reader.h"
#include "formats/ppt/record.h"
#include "formats/ppt/record_types.h"
#include "formats/ppt/shown_text.h"
#include "formats/ppt/text_block.h"

namespace plexidune::formats::ppt {

namespace {

constexpr std::uint32_t kPlainToken = 0xE391C05F;
constexpr std::uint32_t kEncryptedToken = 0xF3D1C4DF;

Error refuse(Refusal why, std::string message) {
  return fail(std::move(message), static_cast<int>(why));
}

Error damaged(const std::string& what) {
  return refuse(Refusal::Damaged, "the file is damaged: " + what);
}

// One entry of a slide list: the page's persist reference and the texts filed after it.
struct SlideListEntry {
  std::uint32_t persistId = 0;
  std::uint32_t slideId = 0;
  std::vector<TextBlock> texts;
};

std::vector<SlideListEntry> readSlideList(Bytes list, const std::vector<SymbolFont>& fonts) {
  std::vector<SlideListEntry> entries;
  TextBlockCollector collector(&fonts);
  auto finish = [&] {
    if (!entries.empty()) entries.back().texts = std::move(collector.blocks());
    collector = TextBlockCollector(&fonts);
  };
  // One broken record need not hide the slides listed after it.
  forEachRecordResynchronising(list, 0x0000, rt::SlidePersistAtom, rt::SlidePersistAtom,
                               [&](const Record& record) {
                                 if (record.type == rt::SlidePersistAtom) {
                                   finish();
                                   ByteCursor cursor(record.body);
                                   SlideListEntry entry;
                                   entry.persistId = cursor.u32().value_or(0);
                                   cursor.skip(8);  // flags, number of texts
                                   entry.slideId = cursor.u32().value_or(0);
                                   entries.push_back(std::move(entry));
                                 } else if (!entries.empty()) {
                                   collector.add(record);
                                 }
                               });
  finish();
  return entries;
}

// The records a slide and a notes page both hold: their own header and footer settings,
// and their drawing.
struct PageRecords {
  std::optional<HeadersFooters> headersFooters;
  std::optional<Record> drawing;

  // Keeps the record when it is one of these; false for any other.
  bool take(const Record& record) {
    if (record.type == rt::HeadersFooters) {
      headersFooters = readHeadersFooters(record.body);
      return true;
    }
    if (record.type == rt::Drawing) {
      if (!drawing) drawing = record;
      return true;
    }
    return false;
  }
};

// A CString atom's text (UTF-16, its length from the record).
std::u16string cString(const Record& atom) {
  std::u16string text;
  text.reserve(atom.body.size() / 2);
  for (std::size_t i = 0; i + 1 < atom.body.size(); i += 2)
    text.push_back(static_cast<char16_t>(std::to_integer<unsigned>(atom.body[i]) |
                                         (std::to_integer<unsigned>(atom.body[i + 1]) << 8)));
  return text;
}

// The comments of a slide: Comment10 containers in the data of the slide's "___PPT10"
// programmable tag (SlideProgTagsContainer, ProgBinaryTag, BinaryTagDataBlob).
std::vector<Comment> readComments(Bytes progTags) {
  std::vector<Comment> comments;
  RecordReader tags(progTags);
  while (auto tag = tags.next()) {
    if (tag->type != rt::ProgBinaryTag) continue;
    RecordReader parts(tag->body);
    while (auto blob = parts.next()) {
      if (blob->type != rt::BinaryTagDataBlob) continue;
      RecordReader extensions(blob->body);
      while (auto container = extensions.next()) {
        if (container->type != rt::Comment10) continue;
        Comment comment;
        RecordReader atoms(container->body);
        while (auto atom = atoms.next()) {
          if (atom->type != rt::CString) continue;
          if (atom->instance == 0) comment.author = cString(*atom);
          if (atom->instance == 1) comment.text = cString(*atom);
          if (atom->instance == 2) comment.authorInitials = cString(*atom);
        }
        comments.push_back(std::move(comment));
      }
    }
  }
  return comments;
}

// What the presentation's Environment says of all its texts: its fonts, as far as symbols go,
// and the language of texts that name none (its TextSIExceptionAtom).
void readEnvironment(Bytes environment, std::vector<SymbolFont>& fonts, std::uint16_t& language) {
  RecordReader children(environment);
  while (auto child = children.next()) {
    if (child->type == rt::FontCollection) {
      RecordReader collection(child->body);
      while (auto font = collection.next()) {
        if (font->type != rt::FontEntityAtom) continue;
        std::u16string face;
        ByteCursor name(font->body);
        for (int i = 0; i < 32; ++i) {  // a face name of at most 32 units, NUL-terminated
          const auto unit = name.u16();
          if (!unit || *unit == 0) break;
          face.push_back(static_cast<char16_t>(*unit));
        }
        fonts.push_back(symbolFontNamed(face));
      }
    } else if (child->type == rt::TextSIExceptionAtom) {
      ByteCursor exception(child->body);
      if (auto found = exceptionLanguage(exception)) language = found;
    }
  }
}

struct CurrentUser {
  std::uint32_t token = 0;
  std::uint32_t currentEditOffset = 0;
  std::uint16_t fileVersion = 0;
  std::uint8_t majorVersion = 0;
};

// PowerPoint 95 wrote a Current User stream that is only the user's name, after its
// length; PowerPoint 97 and later write a CurrentUserAtom of at least 28 bytes.
bool isOldCurrentUser(Bytes stream) {
  ByteCursor cursor(stream);
  auto length = cursor.u32();
  return length && stream.size() < 28 && *length == stream.size() - 4;
}

std::optional<CurrentUser> readCurrentUser(Bytes stream) {
  auto record = recordAt(stream, 0);
  if (!record || record->type != rt::CurrentUserAtom) return std::nullopt;
  ByteCursor body(record->body);
  body.skip(4);  // size
  auto token = body.u32();
  auto offset = body.u32();
  body.skip(2);  // length of the user name
  auto fileVersion = body.u16();
  auto majorVersion = body.u8();
  if (!token || !offset || !fileVersion || !majorVersion) return std::nullopt;
  return CurrentUser{*token, *offset, *fileVersion, *majorVersion};
}

// Without a usable Current User stream, the newest edit is the last one in the stream.
std::optional<std::uint32_t> lastUserEdit(Bytes document) {
  std::optional<std::uint32_t> found;
  RecordReader reader(document);
  while (auto record = reader.next())
    if (record->type == rt::UserEditAtom) found = static_cast<std::uint32_t>(record->offset);
  return found;
}

class Reader {
 public:
  Reader(Bytes document, const PersistDirectory& directory, const ReadOptions& options)
      : document_(document),
        directory_(directory),
        options_(options),
        budget_(8 * document.size() + 65536),
        extrasBudget_(8 * document.size() + 65536) {}

  Result<Presentation> read();

 private:
  // Each slide and notes page is read once: persist ids that lead to a record already
  // read (only a hostile file has them) would multiply the work and the model.
  std::optional<Record> persistRecord(std::uint32_t persistId, std::uint16_t type) {
    auto offset = directory_.offsetOf(persistId);
    if (!offset || !readOffsets_.insert(*offset).second) return std::nullopt;
    auto record = recordAt(document_, *offset);
    if (!record || record->type != type) return std::nullopt;
    return *record;
  }
  Slide readSlide(const SlideListEntry& entry, int slideNumber);
  // What the slide shows of its master: the master's shapes in the slide's context.
  void readMaster(std::uint32_t masterId, const HeadersFooters& slideSettings, int slideNumber,
                  Slide& slide);
  SlideFooters slideFooters(const HeadersFooters& settings, int slideNumber, bool titleSlide) const;
  void readNotes(std::uint32_t notesId, int slideNumber, Slide& slide);
  // A page's shapes; its fields show its own header and footer settings where it has them.
  std::vector<Shape> readPageDrawing(const PageRecords& page, const std::vector<TextBlock>& texts,
                                     int slideNumber,
                                     const HeadersFooters& presentationHeadersFooters,
                                     bool extras = false);

  Bytes document_;
  const PersistDirectory& directory_;
  ReadOptions options_;
  // Set when title slides show no date, footer or slide number (DocumentAtom).
  bool omitOnTitleSlide_ = false;
  // The language of texts that name none (the Environment's TextSIExceptionAtom).
  std::uint16_t language_ = kUnitedStatesEnglish;
  // The presentation's fonts (its FontCollection) as far as symbols go.
  std::vector<SymbolFont> fonts_;
  HeadersFooters slideHeadersFooters_;
  HeadersFooters notesHeadersFooters_;
  std::unordered_map<std::uint32_t, SlideListEntry> notesById_;
  std::unordered_map<std::uint32_t, SlideListEntry> mastersById_;
  // Each master's records, read once however many slides follow it (nullopt: unreadable).
  std::unordered_map<std::uint32_t, std::optional<PageRecords>> masterPages_;
  std::unordered_set<std::uint32_t> readOffsets_;
  TextBudget budget_;
  // What only the fuller walk reads (groups' members, masters) has a budget of its own, so
  // that the pages' own texts are the same whether or not it is read.
  TextBudget extrasBudget_;
};

Result<Presentation> Reader::read() {
  auto document = persistRecord(directory_.documentPersistId, rt::Document);
  if (!document)
    return damaged("the document record (persist id " +
                   std::to_string(directory_.documentPersistId) + ") is missing");

  int firstSlideNumber = 1;
  std::vector<SlideListEntry> slides;
  RecordReader reader(document->body);
  while (auto record = reader.next()) {
    if (record->type == rt::DocumentAtom) {
      ByteCursor cursor(record->body);
      cursor.skip(32);  // slide and notes sizes, zoom, master references
      if (auto first = cursor.u16()) firstSlideNumber = *first;
      cursor.skip(3);  // slide size type, fonts saved with the file
      omitOnTitleSlide_ = cursor.u8().value_or(0) != 0;
    } else if (record->type == rt::Environment) {
      readEnvironment(record->body, fonts_, language_);
    } else if (record->type == rt::HeadersFooters) {
      if (record->instance == 3) slideHeadersFooters_ = readHeadersFooters(record->body);
      if (record->instance == 4) notesHeadersFooters_ = readHeadersFooters(record->body);
    } else if (record->type == rt::SlideListWithText) {
      if (record->instance == 0) slides = readSlideList(record->body, fonts_);
      if (record->instance == 1)
        for (auto& entry : readSlideList(record->body, fonts_))
          mastersById_.emplace(entry.slideId, std::move(entry));
      if (record->instance == 2)
        for (auto& entry : readSlideList(record->body, fonts_))
          notesById_.emplace(entry.slideId, std::move(entry));
    }
  }

  Presentation presentation;
  presentation.slides.reserve(slides.size());
  for (std::size_t i = 0; i < slides.size(); ++i)
    presentation.slides.push_back(readSlide(slides[i], firstSlideNumber + static_cast<int>(i)));
  return presentation;
}

Slide Reader::readSlide(const SlideListEntry& entry, int slideNumber) {
  Slide slide;
  // A slide whose record is lost still holds its place, so later slides keep their numbers.
  auto container = persistRecord(entry.persistId, rt::Slide);
  if (!container) return slide;

  std::uint32_t notesId = 0, masterId = 0;
  bool titleSlide = false;
  PageRecords page;
  RecordReader reader(container->body);
  while (auto record = reader.next()) {
    if (page.take(*record)) continue;
    ByteCursor cursor(record->body);
    if (record->type == rt::SlideAtom) {
      constexpr std::uint32_t kTitleSlideLayout = 0;
      titleSlide = ByteCursor(record->body).u32() == kTitleSlideLayout;
      cursor.skip(12);  // layout
      masterId = cursor.u32().value_or(0);
      notesId = cursor.u32().value_or(0);
      constexpr std::uint16_t kFollowsMasterObjects = 0x0001;
      slide.displaysMasterShapes =
          cursor.u16().value_or(kFollowsMasterObjects) & kFollowsMasterObjects;
    } else if (record->type == rt::SlideShowSlideInfoAtom) {
      cursor.skip(10);  // time, sound, effect
      slide.hidden = cursor.u16().value_or(0) & 0x0004;
    } else if (record->type == rt::ProgTags) {
      slide.comments = readComments(record->body);
    }
  }
  slide.shapes = readPageDrawing(page, entry.texts, slideNumber, slideHeadersFooters_);
  const HeadersFooters& settings =
      page.headersFooters ? *page.headersFooters : slideHeadersFooters_;
  slide.footers = slideFooters(settings, slideNumber, titleSlide);
  if (masterId != 0) readMaster(masterId, settings, slideNumber, slide);
  if (notesId != 0) readNotes(notesId, slideNumber, slide);
  return slide;
}

SlideFooters Reader::slideFooters(const HeadersFooters& settings, int slideNumber,
                                  bool titleSlide) const {
  SlideFooters footers;
  // A title slide hides all three when the presentation says so, whatever its own settings.
  if (titleSlide && omitOnTitleSlide_) {
    footers.footer = settings.footer;
    return footers;
  }
  footers.dateVisible = settings.hasDate;
  if (settings.hasDate) {
    FieldValues fields{slideNumber, &settings, options_, nullptr, language_};
    footers.date =
        settings.hasUserDate && !settings.hasTodayDate ? settings.userDate : dateFieldText(fields);
  }
  footers.footerVisible = settings.hasFooter;
  footers.footer = settings.footer;
  footers.slideNumberVisible = settings.hasSlideNumber;
  return footers;
}

void Reader::readMaster(std::uint32_t masterId, const HeadersFooters& slideSettings,
                        int slideNumber, Slide& slide) {
  auto entry = mastersById_.find(masterId);
  if (entry == mastersById_.end()) return;
  auto [cached, added] = masterPages_.try_emplace(masterId);
  if (added) {
    // Masters are shared by slides, so they are not read through persistRecord, which
    // lets each record be read once.
    auto offset = directory_.offsetOf(entry->second.persistId);
    std::optional<Record> record;
    if (offset)
      if (auto found = recordAt(document_, *offset)) record = *found;
    if (record && (record->type == rt::MainMaster || record->type == rt::Slide)) {
      PageRecords page;
      RecordReader reader(record->body);
      while (auto child = reader.next()) page.take(*child);
      cached->second = std::move(page);
    }
  }
  if (!cached->second) return;
  // The master's fields show what this slide's settings put there.
  PageRecords page = *cached->second;
  page.headersFooters = slideSettings;
  slide.masterShapes =
      readPageDrawing(page, entry->second.texts, slideNumber, slideSettings, /*extras=*/true);
}

void Reader::readNotes(std::uint32_t notesId, int slideNumber, Slide& slide) {
  auto entry = notesById_.find(notesId);
  if (entry == notesById_.end()) return;
  auto container = persistRecord(entry->second.persistId, rt::Notes);
  if (!container) return;
  slide.hasNotes = true;
  PageRecords page;
  RecordReader reader(container->body);
  while (auto record = reader.next()) page.take(*record);
  slide.notesShapes = readPageDrawing(page, entry->second.texts, slideNumber, notesHeadersFooters_);
}

std::vector<Shape> Reader::readPageDrawing(const PageRecords& page,
                                           const std::vector<TextBlock>& texts, int slideNumber,
                                           const HeadersFooters& presentationHeadersFooters,
                                           bool extras) {
  if (!page.drawing) return {};
  DrawingContext context;
  context.outlineTexts = &texts;
  context.fields.slideNumber = slideNumber;
  context.fields.headersFooters =
      page.headersFooters ? &*page.headersFooters : &presentationHeadersFooters;
  context.fields.now = options_;
  context.fields.language = language_;
  context.fields.fonts = &fonts_;
  context.fields.budget = extras ? &extrasBudget_ : &budget_;
  context.groupBudget = &extrasBudget_;
  return readDrawing(page.drawing->body, context);
}

Error fromCompoundFile(const Error& error) {
  switch (static_cast<cfb::CompoundFileRefusal>(error.code)) {
    case cfb::CompoundFileRefusal::ZipContainer:
      return refuse(Refusal::ZipContainer,
                    "this is not a PowerPoint 97-2003 file: it is a ZIP archive (perhaps a .pptx "
                    "renamed .ppt)");
    case cfb::CompoundFileRefusal::NotCompoundFile:
      return refuse(Refusal::NotCompoundFile,
                    "this is not a PowerPoint 97-2003 file: it is not an OLE2 compound file");
    default:
      return refuse(Refusal::Damaged, error.message);
  }
}

// A dual-format file keeps PowerPoint 95's streams at the root and a whole PowerPoint 97
// document in this storage, which PowerPoint 97 and later read instead.
constexpr std::u16string_view kDualStorage = u"PP97_DUALSTORAGE";

bool exists(const cfb::CompoundFileReader& cf, std::uint32_t storage, std::u16string_view name) {
  auto id = cf.find(storage, name);
  return id && *id != cfb::CompoundFileReader::kNoEntry;
}

bool holds(const cfb::CompoundFileReader& cf, std::uint32_t storage, std::u16string_view name,
           cfb::EntryType type) {
  auto id = cf.find(storage, name);
  return id && *id != cfb::CompoundFileReader::kNoEntry && cf.entries()[*id].type == type;
}

// The storage whose streams hold the presentation: the root, or a dual-format file's
// PowerPoint 97 storage.
std::uint32_t presentationStorage(const cfb::CompoundFileReader& cf) {
  auto dual = cf.find(cf.rootId(), kDualStorage);
  if (dual && *dual != cfb::CompoundFileReader::kNoEntry &&
      cf.entries()[*dual].type == cfb::EntryType::Storage &&
      holds(cf, *dual, u"PowerPoint Document", cfb::EntryType::Stream))
    return *dual;
  return cf.rootId();
}

// Why a storage without a PowerPoint Document stream cannot be read.
Error noDocumentStream(const cfb::CompoundFileReader& cf) {
  if (exists(cf, cf.rootId(), u"PP40"))
    return refuse(Refusal::OldFormat, "this is a presentation of a PowerPoint older than 95");
  if (exists(cf, cf.rootId(), u"EncryptedPackage"))
    return refuse(Refusal::Encrypted, "the file is password-protected");
  return refuse(Refusal::NoPowerPointStream, "the file has no PowerPoint Document stream");
}

// The Current User stream of the storage, when it is PowerPoint 97's; a refusal when it says
// the file is older.
Result<std::optional<CurrentUser>> readCurrentUserStream(const cfb::CompoundFileReader& cf,
                                                         std::uint32_t storage) {
  std::optional<CurrentUser> currentUser;
  auto userId = cf.find(storage, u"Current User");
  if (userId && *userId != cfb::CompoundFileReader::kNoEntry) {
    auto userStream = cf.read(*userId);
    if (userStream) {
      Bytes user = userStream->bytes();
      if (isOldCurrentUser(user))
        return refuse(Refusal::OldFormat, "this is a PowerPoint 95 or older presentation");
      currentUser = readCurrentUser(user);
      if (currentUser && currentUser->majorVersion < 3 && currentUser->fileVersion < 0x03F4)
        return refuse(Refusal::OldFormat, "this is a PowerPoint 95 or older presentation");
    }
  }
  // PowerPoint 95 kept its persist directory in a stream of its own.
  if (!currentUser && exists(cf, storage, u"PersistentStorage Directory"))
    return refuse(Refusal::OldFormat, "this is a PowerPoint 95 or older presentation");
  return currentUser;
}

// Where the newest edit is: the Current User says (of a plain or an encrypted stream), else
// the last edit in the stream.
std::optional<std::uint32_t> newestEdit(Bytes document,
                                        const std::optional<CurrentUser>& currentUser) {
  if (currentUser && (currentUser->token == kPlainToken || currentUser->token == kEncryptedToken))
    return currentUser->currentEditOffset;
  return lastUserEdit(document);
}

// The persist directory of the newest edit, found through the Current User's offset, or
// through the last edit in the stream when that is stale; when the chain of edits is broken
// or leads to no document, what the stream's own records still say.
Result<PersistDirectory> findPersistDirectory(Bytes document,
                                              const std::optional<CurrentUser>& currentUser) {
  const std::optional<std::uint32_t> editOffset = newestEdit(document, currentUser);

  std::optional<Result<PersistDirectory>> chained;
  if (editOffset) {
    chained = readPersistDirectory(document, *editOffset);
    if (!*chained && currentUser) {
      // A stale Current User offset: fall back on the newest edit the stream holds.
      if (auto last = lastUserEdit(document); last && *last != *editOffset)
        chained = readPersistDirectory(document, *last);
    }
    if (*chained && findsDocument(document, **chained)) return std::move(*chained);
  }
  auto recovered = recoverPersistDirectory(document);
  if (recovered) return recovered;
  if (!chained) return damaged("no user edit found in the PowerPoint Document stream");
  if (!*chained) return damaged(chained->error().message);
  // The chain was sound; the reader says which document record is missing.
  return std::move(*chained);
}

// The persist directory of an encrypted stream, whose objects must be decrypted before they
// are read: its newest edit names an encryption session. (The Current User's token says so
// too, but it is only a hint: without a session the stream is read as it is.)
std::optional<PersistDirectory> encryptedDirectory(Bytes document,
                                                   const std::optional<CurrentUser>& currentUser) {
  const std::optional<std::uint32_t> editOffset = newestEdit(document, currentUser);
  std::optional<PersistDirectory> directory;
  if (editOffset)
    if (auto read = readPersistDirectory(document, *editOffset)) directory = std::move(*read);
  if (directory && directory->encryptionPersistId) {
    if (auto offset = directory->offsetOf(*directory->encryptionPersistId)) {
      auto record = recordAt(document, *offset);
      if (record && record->type == rt::CryptSession10Container) return directory;
    }
  }
  return std::nullopt;
}

}  // namespace

Result<std::uint64_t> presentationSize(Bytes head) {
  auto size = cfb::CompoundFileReader::reachableSize(head);
  if (!size) return fromCompoundFile(size.error());
  return *size;
}

namespace {

Result<Presentation> readFrom(const Result<cfb::CompoundFileReader>& compound,
                              const ReadOptions& options, const Passwords& passwords) {
  if (!compound) return fromCompoundFile(compound.error());
  const cfb::CompoundFileReader& cf = *compound;
  const std::uint32_t storage = presentationStorage(cf);

  auto documentId = cf.find(storage, u"PowerPoint Document");
  if (!documentId) return fromCompoundFile(documentId.error());
  if (*documentId == cfb::CompoundFileReader::kNoEntry) return noDocumentStream(cf);
  if (cf.entries()[*documentId].type != cfb::EntryType::Stream)
    return damaged("its PowerPoint Document entry is a storage, not a stream");
  auto documentStream = cf.read(*documentId);
  if (!documentStream) return fromCompoundFile(documentStream.error());
  Bytes document = documentStream->bytes();

  auto currentUser = readCurrentUserStream(cf, storage);
  if (!currentUser) {
    // PowerPoint 95 saved its document otherwise; it has a reader of its own.
    if (currentUser.error().code == static_cast<int>(Refusal::OldFormat))
      return readPowerPoint95(document);
    return currentUser.error();
  }

  // An encrypted stream is read from a decrypted copy. Its one edit and persist directory
  // are not encrypted, so the directory that says where the objects are is read first.
  std::vector<std::byte> decrypted;
  if (auto encrypted = encryptedDirectory(document, *currentUser)) {
    auto plain = decryptDocument(document, *encrypted, passwords);
    if (!plain) return plain.error();
    decrypted = std::move(plain).value();
    document = decrypted;
  }

  auto directory = findPersistDirectory(document, *currentUser);
  if (!directory) return directory.error();

  Reader reader(document, *directory, options);
  return reader.read();
}

}  // namespace

Result<Presentation> readPresentation(Bytes file, const ReadOptions& options,
                                      const Passwords& passwords) {
  return readFrom(cfb::CompoundFileReader::open(file), options, passwords);
}

Result<Presentation> readPresentation(cfb::SectorLoader& file, const ReadOptions& options,
                                      const Passwords& passwords) {
  return readFrom(cfb::CompoundFileReader::open(file), options, passwords);
}

}  // namespace plexidune::formats::ppt
