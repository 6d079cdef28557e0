// The Document object's members, its editing at the insertion point, and SaveAs.
#include "office/word/word_document.h"

#include <chrono>
#include <filesystem>

#include "formats/doc/document_writer.h"
#include "office/word/atomic_save.h"
#include "office/word/paragraphs.h"
#include "office/word/pasted_table.h"
#include "office/word/range.h"
#include "office/word/save_location.h"
#include "office/word/word_application.h"
#include "office/word/word_errors.h"
#include "platform/clipboard/clipboard.h"

namespace plexidune::word {

using namespace automation;
namespace fs = std::filesystem;

namespace {

// The arguments of SaveAs beyond FileName: the document is always saved in the Word 97-2003
// format, so they are accepted and have no effect.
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
                  // Without a name Word saves under the one the document has.
                  d.saveAs(fileName ? fileName->value().toString() : d.fullName_);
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

void Document::saveAs(std::u16string_view fileName) {
  if (fileName.empty())
    throw wordError(WordError::NotValidFileName, u"Word cannot save \"\": the file name is empty.");
  std::error_code ec;
  fs::path target = fs::absolute(automation::toPath(fileName), ec);
  if (ec)
    throw cannotSave(WordError::CommandFailed, pathBytes(fileName),
                     "the current folder cannot be found (" + ec.message() + ")");
  target = target.lexically_normal();
  if (saveLocation) target = saveLocation(target);

  formats::doc::DocumentInfo info;
  info.application = u"Plexidune";
  info.createdFiletime = filetimeNow();
  // Laid out first, so that a document too large to save is refused before any file is made;
  // its bytes then go to the file as they are made, never held whole beside the document.
  auto file = formats::doc::layOutDocument(model_, info);
  if (!file)
    throw cannotSave(WordError::CommandFailed, pathBytes(automation::fromPath(target)),
                     file.error().message);

  const FileContents contents = [&file](const auto& put) { file->write(put); };
  if (auto failure = saveAtomically(target, contents))
    throw cannotSave(errorFor(failure->kind), pathBytes(automation::fromPath(target)),
                     failure->reason);
  fullName_ = automation::fromPath(target);
  name_ = automation::fromPath(target.filename());
  path_ = automation::fromPath(target.parent_path());
}

void Document::close() {
  if (closed_) return;
  closed_ = true;
  if (auto app = application_.lock()) app->removeDocument(*this);
}

}  // namespace plexidune::word
