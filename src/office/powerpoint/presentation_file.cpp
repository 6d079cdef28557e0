// Reading the file, and putting the reader's refusals into a user's words.
#include "office/powerpoint/presentation_file.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <new>
#include <optional>
#include <vector>

#include "formats/cfb/compound_file_reader.h"
#include "formats/ppt/presentation_reader.h"
#include "formats/crypto/encrypted_package.h"
#include "formats/pptx/presentation_reader.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/text.h"
#include "platform/files/file_reading.h"

namespace plexidune::powerpoint {

namespace ppt = formats::ppt;
using automation::utf16;
using files::kNoSuchFile;
using files::localTimeNow;
using files::ReadOnlyFile;

namespace {

// The package reader's refusals say everything in their own words.
std::u16string reasonForPackageRefusal(const formats::Error& error) {
  return utf16(error.message) + u".";
}

// A file's reading fails as its opening does.
[[noreturn]] void failToOpen(std::u16string_view fileName, std::u16string_view reason) {
  throw couldNotOpen(fileName, reason);
}

std::u16string reasonForRefusal(const formats::Error& error) {
  switch (static_cast<ppt::Refusal>(error.code)) {
    case ppt::Refusal::NotCompoundFile:
      return u"the file is not a PowerPoint 97-2003 presentation.";
    case ppt::Refusal::ZipContainer:
      return u"the file is not a PowerPoint 97-2003 presentation but a zip package, such as a "
             u"PowerPoint 2007 or later presentation (.pptx) renamed to .ppt.";
    case ppt::Refusal::NoPowerPointStream:
      return u"the file is not a PowerPoint 97-2003 presentation (it holds no presentation; it "
             u"may be another Office document).";
    case ppt::Refusal::Encrypted:
      return u"the file is password-protected.";
    case ppt::Refusal::UnsupportedEncryption:
      return u"the file is password-protected in a way this program cannot read (" +
             utf16(error.message) + u").";
    case ppt::Refusal::OldFormat:
      return u"the file was saved by a version of PowerPoint older than PowerPoint 95, whose "
             u"format cannot be read; save it as a PowerPoint 97-2003 presentation first.";
    case ppt::Refusal::Damaged:
    default: {
      // The reader's own words say what is damaged and where; they may already begin so.
      std::u16string detail = utf16(error.message);
      if (detail.starts_with(u"the file is damaged")) return detail + u".";
      return u"the file is damaged (" + detail + u").";
    }
  }
}

// A PowerPoint 97-2003 file is a compound file of 512-byte sectors, which is never larger.
constexpr std::uint64_t kLargestPresentation = std::uint64_t{2} << 30;
constexpr std::size_t kHeaderSize = 512;
// A package is a zip archive whose entries the reader inflates in memory.
constexpr std::uint64_t kLargestPackage = std::uint64_t{4} << 30;

std::u16string tooLarge(std::uint64_t size) {
  const std::string gigabytes =
      std::to_string(size >> 30) + "." +
      std::to_string(((size & ((std::uint64_t{1} << 30) - 1)) * 10) >> 30);
  return u"the file is " + utf16(gigabytes) +
         u" GB, larger than any PowerPoint 97-2003 presentation can be (2 GB).";
}

// A PowerPoint 2007 or later package: its whole zip archive is the reader's to look into
// (the central directory sits at its end), mapped where the system can, else read.
formats::Result<ppt::Presentation> readPackageFile(ReadOnlyFile& file,
                                                   const std::u16string& fileName,
                                                   const ppt::ReadOptions& options) {
  const std::uint64_t size = file.size();
  if (size > kLargestPackage)
    throw couldNotOpen(fileName, u"the file is larger than any presentation package can be (" +
                                     utf16(std::to_string(kLargestPackage >> 30)) + u" GB).");
  const auto total = static_cast<std::size_t>(size);
  if (const std::byte* mapped = file.map(total)) {
    auto read = formats::pptx::readPresentation(formats::Bytes(mapped, total), options);
    file.checkMappedReading();
    return read;
  }
  std::vector<std::byte> bytes(total);
  bytes.resize(file.readAt(bytes.data(), total, 0));
  return formats::pptx::readPresentation(formats::Bytes(bytes.data(), bytes.size()), options);
}

bool needsPassword(const formats::Error& error) {
  return static_cast<ppt::Refusal>(error.code) == ppt::Refusal::Encrypted;
}

// A PowerPoint 2007 or later package encrypted with a password, as Office keeps one: a
// compound file whose EncryptionInfo says how its EncryptedPackage was encrypted. Decrypted
// with the first password that opens it, it is read as any package; with none that does,
// the refusal stays the password-protected one, so that the host's user is asked or told how
// to give one.
formats::Result<ppt::Presentation> readEncryptedPackage(
    formats::cfb::SectorLoader& loader, const ppt::ReadOptions& options,
    const ppt::Passwords& passwords, const formats::Result<ppt::Presentation>& refusal,
    bool& package) {
  auto compound = formats::cfb::CompoundFileReader::open(loader);
  if (!compound) return refusal;
  const auto found = compound->find(compound->rootId(), u"EncryptedPackage");
  if (!found || *found == formats::cfb::CompoundFileReader::kNoEntry) return refusal;
  auto zip = formats::crypto::decryptPackage(*compound, passwords);
  if (!zip) {
    if (static_cast<formats::crypto::PackageRefusal>(zip.error().code) ==
        formats::crypto::PackageRefusal::WrongPassword)
      return refusal;
    package = true;
    return zip.error();
  }
  package = true;
  return formats::pptx::readPresentation(formats::Bytes(zip->data(), zip->size()), options);
}

// What kind of file it is and its header first; then, as the reader asks for them, only
// the parts of the bytes its compound file's own structure can reach, never more than the
// size the file had when it was opened.
formats::Result<ppt::Presentation> readPresentationFile(const std::u16string& fileName,
                                                        const ppt::ReadOptions& options,
                                                        const ppt::Passwords& passwords,
                                                        bool& package) {
  ReadOnlyFile file(fileName, failToOpen);
  const std::uint64_t size = file.size();

  std::byte header[kHeaderSize];
  std::size_t got = file.readAt(header, kHeaderSize, 0);
  // The system's own files (/proc, /sys) call themselves empty and yet go on without end.
  if (size == 0 && got > 0)
    throw couldNotOpen(
        fileName, u"it is a system file whose contents have no fixed size, not a presentation.");
  got = static_cast<std::size_t>(std::min<std::uint64_t>(got, size));
  package = formats::pptx::looksLikeZip(formats::Bytes(header, got));
  if (package) return readPackageFile(file, fileName, options);
  if (size > kLargestPresentation) throw couldNotOpen(fileName, tooLarge(size));
  auto wanted = ppt::presentationSize(formats::Bytes(header, got));
  if (!wanted) throw couldNotOpen(fileName, reasonForRefusal(wanted.error()));
  const auto total = static_cast<std::size_t>(std::min(size, *wanted));
  if (const std::byte* mapped = file.map(total)) {
    formats::cfb::SectorLoader loader(formats::Bytes(mapped, total));
    auto read = ppt::readPresentation(loader, options, passwords);
    if (!read && needsPassword(read.error()))
      read = readEncryptedPackage(loader, options, passwords, read, package);
    file.checkMappedReading();
    return read;
  }
  // A read the system refuses reaches the reader as an error value, which stops the step
  // that needed the bytes; the opening then fails for that read, in the words the file's
  // reading gave it, whatever the reader made of the rest.
  std::optional<automation::AutomationError> refusedRead;
  formats::cfb::SectorLoader loader(
      total,
      [&](std::byte* into, std::size_t count,
          std::uint64_t offset) -> formats::Result<std::size_t> {
        try {
          return file.readAt(into, count, offset);
        } catch (const automation::AutomationError& failure) {
          if (!refusedRead) refusedRead = failure;
          return formats::fail(automation::utf8(failure.description()));
        }
      });
  auto read = ppt::readPresentation(loader, options, passwords);
  if (!read && needsPassword(read.error()) && !refusedRead)
    read = readEncryptedPackage(loader, options, passwords, read, package);
  if (refusedRead) throw *refusedRead;
  return read;
}

ppt::ReadOptions now() {
  std::tm local = localTimeNow();
  ppt::ReadOptions options;
  options.year = local.tm_year + 1900;
  options.month = local.tm_mon + 1;
  options.day = local.tm_mday;
  options.hour = local.tm_hour;
  options.minute = local.tm_min;
  options.second = local.tm_sec;
  return options;
}

std::u16string absolutePath(const std::u16string& fileName) {
  std::error_code ec;
  auto absolute = automation::absolutePath(automation::toPath(fileName), ec);
  return ec ? fileName : automation::fromPath(absolute);
}

// Why a password-protected file did not open, and how the host's user gives a password.
std::u16string passwordRefusal(const Passwords& passwords, bool tried) {
  if (passwords.howToGiveOne.empty()) return u"the file is password-protected.";
  return (tried ? u"the file is password-protected, and no password given opens it; "
                : u"the file is password-protected; ") +
         passwords.howToGiveOne + u".";
}


}  // namespace

formats::ppt::FileKind presentationFileKind(const std::u16string& fileName) {
  if (fileName.empty()) throw couldNotOpen(fileName, kNoSuchFile);
  ReadOnlyFile file(fileName, failToOpen);
  std::byte header[kHeaderSize];
  const std::size_t got = static_cast<std::size_t>(
      std::min<std::uint64_t>(file.readAt(header, kHeaderSize, 0), file.size()));
  auto wanted = formats::cfb::CompoundFileReader::reachableSize(formats::Bytes(header, got));
  if (!wanted)
    return static_cast<formats::cfb::CompoundFileRefusal>(wanted.error().code) ==
                   formats::cfb::CompoundFileRefusal::ZipContainer
               ? formats::ppt::FileKind::Zip
               : formats::ppt::FileKind::Unknown;
  formats::cfb::SectorLoader loader(
      static_cast<std::size_t>(std::min(file.size(), *wanted)),
      [&file](std::byte* into, std::size_t count, std::uint64_t offset) {
        return file.readAt(into, count, offset);
      });
  return formats::ppt::fileKind(loader);
}

std::shared_ptr<OpenPresentation> openPresentationFile(const std::u16string& fileName,
                                                       Passwords& passwords) {
  if (fileName.empty()) throw couldNotOpen(fileName, kNoSuchFile);
  try {
    const ppt::ReadOptions options = now();
    bool package = false;
    auto model = readPresentationFile(fileName, options, passwords.candidates, package);
    bool asked = false;
    if (!model && needsPassword(model.error()) && passwords.ask) {
      // Asked once for each file; the answer is kept for the files that come after it.
      if (auto answer = passwords.ask(fileName)) {
        asked = true;
        model = readPresentationFile(fileName, options, {*answer}, package);
        if (model) passwords.candidates.push_back(std::move(*answer));
      }
    }
    if (!model && needsPassword(model.error()))
      throw couldNotOpen(fileName,
                         passwordRefusal(passwords, asked || !passwords.candidates.empty()));
    if (!model)
      throw couldNotOpen(fileName, package ? reasonForPackageRefusal(model.error())
                                           : reasonForRefusal(model.error()));
    return makeOpenPresentation(std::move(model).value(), absolutePath(fileName));
  } catch (const std::bad_alloc&) {
    throw couldNotOpen(fileName, u"there is not enough memory to read the file.");
  }
}

}  // namespace plexidune::powerpoint
