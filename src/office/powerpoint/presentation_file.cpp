// Reading the file, and putting the reader's refusals into a user's words.
#include "office/powerpoint/presentation_file.h"

#include <ctime>
#include <filesystem>
#include <vector>

#include "formats/ppt/presentation_reader.h"
#include "office/powerpoint/file_reading.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "platform/automation/text.h"

namespace plexidune::powerpoint {

namespace ppt = formats::ppt;
using automation::utf16;
using automation::utf8;

namespace {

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
  std::vector<std::byte> bytes = readWholeFile(fileName);
  auto model = ppt::readPresentation(formats::Bytes(bytes), now());
  if (!model) throw couldNotOpen(fileName, reasonForRefusal(model.error()));
  return makeOpenPresentation(std::move(model).value(), absolutePath(fileName));
}

}  // namespace plexidune::powerpoint
