// Reading the file, and putting the reader's refusals into a user's words.
#include "office/powerpoint/presentation_file.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <new>
#include <vector>

#include "formats/ppt/presentation_reader.h"
#include "formats/pptx/presentation_reader.h"
#include "office/powerpoint/file_reading.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "platform/automation/text.h"

namespace plexidune::powerpoint {

namespace ppt = formats::ppt;
using automation::utf16;

namespace {

// The package reader's refusals say everything in their own words.
std::u16string reasonForPackageRefusal(const formats::Error& error) {
  return utf16(error.message) + u".";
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
    case ppt::Refusal::OldFormat:
      return u"the file was saved by PowerPoint 95 or an older version, whose format cannot be "
             u"read; save it as a PowerPoint 97-2003 presentation first.";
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

// What kind of file it is and its header first; then, as the reader asks for them, only
// the parts of the bytes its compound file's own structure can reach, never more than the
// size the file had when it was opened.
formats::Result<ppt::Presentation> readPresentationFile(const std::u16string& fileName,
                                                        const ppt::ReadOptions& options,
                                                        bool& package) {
  ReadOnlyFile file(fileName);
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
    auto read = ppt::readPresentation(loader, options);
    file.checkMappedReading();
    return read;
  }
  formats::cfb::SectorLoader loader(
      total, [&file](std::byte* into, std::size_t count, std::uint64_t offset) {
        return file.readAt(into, count, offset);
      });
  return ppt::readPresentation(loader, options);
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
  auto absolute = std::filesystem::absolute(automation::toPath(fileName), ec);
  return ec ? fileName : automation::fromPath(absolute.lexically_normal());
}

}  // namespace

std::shared_ptr<OpenPresentation> openPresentationFile(const std::u16string& fileName) {
  if (fileName.empty()) throw couldNotOpen(fileName, kNoSuchFile);
  try {
    bool package = false;
    auto model = readPresentationFile(fileName, now(), package);
    if (!model)
      throw couldNotOpen(fileName, package ? reasonForPackageRefusal(model.error())
                                           : reasonForRefusal(model.error()));
    return makeOpenPresentation(std::move(model).value(), absolutePath(fileName));
  } catch (const std::bad_alloc&) {
    throw couldNotOpen(fileName, u"there is not enough memory to read the file.");
  }
}

}  // namespace plexidune::powerpoint
