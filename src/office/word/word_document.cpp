// The Document object's members, its editing at the insertion point, and SaveAs.
#include "office/word/word_document.h"

#include <chrono>
#include <filesystem>

#include "platform/files/atomic_save.h"
#include "office/word/document_text.h"
#include "office/word/paragraphs.h"
#include "office/word/pasted_table.h"
#include "office/word/range.h"
#include "office/word/save_format.h"
#include "office/word/word_application.h"
#include "office/word/word_errors.h"
#include "platform/clipboard/clipboard.h"

namespace plexidune::word {

using namespace automation;
namespace fs = std::filesystem;

namespace {

// The arguments of SaveAs: FileFormat and Encoding choose what is written; the others are
// accepted and have no effect.
constexpr std::initializer_list<std::u16string_view> kSaveAsArguments = {u"FileName",
                                                                         u"FileFormat",
                                                                         u"LockComments",
                                                                         u"Password",
                                                                         u"AddToRecentFiles",
                                                                         u"WritePassword",
                                                                         u"ReadOnlyRecommended",
                                                                         u"EmbedTrueTypeFonts",
                                                                         u"SaveNativePictureFormat",
                                                                         u"SaveFormsData",
                                                                         u"SaveAsAOCELetter",
                                                                         u"Encoding",
                                                                         u"InsertLineBreaks",
                                                                         u"AllowSubstitutions",
                                                                         u"LineEnding",
                                                                         u"AddBiDiMarks",
                                                                         u"CompatibilityMode"};

// Now, as a FILETIME: 100-nanosecond intervals since 1601-01-01 UTC.
std::uint64_t filetimeNow() {
  constexpr std::uint64_t kUnixEpochAsFiletime = 116444736000000000ull;
  auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  auto ticks =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
          since1970);
  return kUnixEpochAsFiletime + static_cast<std::uint64_t>(ticks.count());
}

WordError errorFor(SaveFailure::Kind kind) {
  switch (kind) {
    case SaveFailure::Kind::BadName:
      return WordError::NotValidFileName;
    case SaveFailure::Kind::PermissionDenied:
      return WordError::PermissionDenied;
    case SaveFailure::Kind::SystemError:
      break;
  }
  return WordError::CommandFailed;
}

// The path and the reason are bytes of the system's; the path comes back as it was given.
AutomationError cannotSave(WordError error, const std::string& path, const std::string& reason) {
  return wordError(error, pathUtf16("Word cannot save \"" + path + "\": " + reason + "."));
}

}  // namespace

Document::Document(std::weak_ptr<Application> application, std::u16string name)
    : application_(std::move(application)), name_(name), fullName_(std::move(name)) {}

const MemberTable<Document>& Document::members() {
  static const auto table = [] {
    MemberTable<Document> t;
    t.get(u"Name",
          [](Document& d, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return d.name_;
          })
        .defaultMember(u"Name")
        .get(u"FullName",
             [](Document& d, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return d.fullName_;
             })
        .get(u"Path",
             [](Document& d, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return d.path_;
             })
        .get(u"Content",
             [](Document& d, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return ObjectRef(std::make_shared<Range>(d.shared_from_this()));
             })
        .get(u"Paragraphs",
             [](Document& d, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return ObjectRef(std::make_shared<Paragraphs>(d.shared_from_this()));
             })
        .method(u"SaveAs",
                [](Document& d, Arguments& args) -> Variant {
                  checkArguments(args, kSaveAsArguments.size(), kSaveAsArguments);
                  const Argument* fileName = findArgument(args, 0, u"FileName");
                  SaveRequest request;
                  if (const Argument* format = findArgument(args, 1, u"FileFormat");
                      format && !format->value().isEmpty())
                    request.format = format->value().toInt32();
                  if (const Argument* encoding = findArgument(args, 11, u"Encoding");
                      encoding && !encoding->value().isEmpty())
                    request.encoding = encoding->value().toInt32();
                  // Without a name Word saves under the one the document has.
                  d.saveAs(fileName ? fileName->value().toString() : d.fullName_, request);
                  return {};
                })
        .method(u"Save",
                [](Document& d, Arguments& args) -> Variant {
                  checkArguments(args, 2, {u"NoPrompt", u"OriginalFormat"});
                  d.save();
                  return {};
                })
        .method(u"Activate",
                [](Document& d, Arguments& args) -> Variant {
                  checkArguments(args, 0);
                  if (auto app = d.application_.lock()) app->activate(d.shared_from_this());
                  return {};
                })
        .method(u"Close", [](Document& d, Arguments& args) -> Variant {
          checkArguments(args, 3, {u"SaveChanges", u"OriginalFormat", u"RouteDocument"});
          d.close();
          return {};
        });
    return t;
  }();
  return table;
}

CallResult Document::tryInvoke(std::u16string_view member, CallKind kind, Arguments& args) {
  try {
    ensureOpen();
  } catch (AutomationError& failure) {
    return std::move(failure);
  }
  return Dispatch<Document>::tryInvoke(member, kind, args);
}

void Document::ensureOpen() const {
  if (auto app = application_.lock()) app->ensureRunning();
  if (closed_) throw wordError(WordError::ObjectDeleted);
}

void Document::typeText(std::u16string_view text) { insertText(model_, insertionPoint_, text); }

void Document::paste() {
  auto content = clipboard::content();
  if (const auto* text = std::get_if<std::u16string>(&content)) {
    insertText(model_, insertionPoint_, *text);
    return;
  }
  if (const auto* table = std::get_if<clipboard::Table>(&content)) {
    if (auto pasted = pastedTable(*table)) {
      insertTable(model_, insertionPoint_, std::move(*pasted));
      return;
    }
  }
  throw wordError(WordError::ClipboardEmpty);
}

void Document::saveAs(std::u16string_view fileName, const SaveRequest& request) {
  if (fileName.empty())
    throw wordError(WordError::NotValidFileName, u"Word cannot save \"\": the file name is empty.");
  std::error_code ec;
  fs::path target = automation::absolutePath(automation::toPath(fileName), ec);
  if (ec)
    throw cannotSave(WordError::CommandFailed, pathBytes(fileName),
                     "the current folder cannot be found (" + ec.message() + ")");
  // (absolutePath gives the normal form already: on Windows the system's own, which keeps a
  // literal \\?\ name as it is.)

  formats::doc::DocumentInfo info;
  info.application = u"Plexidune";
  info.createdFiletime = filetimeNow();
  const auto application = application_.lock();
  const SaveWaits waits = application ? application->saveWaits() : SaveWaits{};
  std::optional<SaveFailure> failure;
  if (request.format == wdFormatDocument) {
    // Laid out first, so that a document too large to save is refused before any file is
    // made; its bytes then go to the file as they are made, never held whole beside the
    // document.
    auto file = formats::doc::layOutDocument(model_, info);
    if (!file)
      throw cannotSave(WordError::CommandFailed, pathBytes(automation::fromPath(target)),
                       file.error().message);
    const FileContents contents = [&file](const auto& put) { file->write(put); };
    failure = saveAtomically(target, contents, waits);
  } else {
    auto bytes = savedBytes(model_, info, request);
    if (!bytes)
      throw cannotSave(WordError::CommandFailed, pathBytes(automation::fromPath(target)),
                       bytes.error().message);
    failure = saveAtomically(target, *bytes, waits);
  }
  if (failure)
    throw cannotSave(errorFor(failure->kind), pathBytes(automation::fromPath(target)),
                     failure->reason);
  fullName_ = automation::fromPath(target);
  name_ = automation::fromPath(target.filename());
  path_ = automation::fromPath(target.parent_path());
  savedAs_ = request;
}

void Document::save() {
  if (path_.empty())
    throw wordError(WordError::NotValidFileName,
                    u"Word cannot save \"" + name_ +
                        u"\": the document has never been saved, so it has no file name (SaveAs "
                        u"gives it one).");
  saveAs(fullName_, savedAs_);
}

void Document::replaceText(std::optional<std::size_t> paragraph, std::u16string_view text) {
  auto& blocks = model_.blocks;
  if (!paragraph) {
    model_ = formats::doc::Document{};
    InsertionPoint at;
    insertText(model_, at, text);
  } else {
    const ParagraphPlace place = paragraphPlace(model_, *paragraph);
    if (!place.body)
      throw wordError(WordError::CommandFailed,
                      u"This command is not available: the paragraph is inside a table.");
    // The paragraph's mark goes with it, unless it is the document's last or a table follows.
    std::u16string following;
    bool runsOn = false;
    if (place.block + 1 < blocks.size() &&
        std::holds_alternative<formats::doc::Paragraph>(blocks[place.block + 1])) {
      following = std::get<formats::doc::Paragraph>(blocks[place.block + 1]).text;
      blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(place.block + 1));
      runsOn = true;
    }
    blocks[place.block] = formats::doc::Paragraph{};
    InsertionPoint at{place.block, 0};
    insertText(model_, at, text);
    if (runsOn) std::get<formats::doc::Paragraph>(blocks[at.block]).text += following;
  }
  insertionPoint_ = {blocks.size() - 1,
                     std::get<formats::doc::Paragraph>(blocks.back()).text.size()};
}

void Document::close() {
  if (closed_) return;
  closed_ = true;
  if (auto app = application_.lock()) app->removeDocument(*this);
}

}  // namespace plexidune::word
