// Telling a file's kind from its compound file's directory.
#include "formats/ppt/file_kind.h"

#include "formats/cfb/compound_file_reader.h"

namespace plexidune::formats::ppt {

namespace {

bool holds(const cfb::CompoundFileReader& cf, std::uint32_t storage, std::u16string_view name,
           cfb::EntryType type) {
  auto id = cf.find(storage, name);
  return id && *id != cfb::CompoundFileReader::kNoEntry && cf.entries()[*id].type == type;
}

}  // namespace

FileKind fileKind(cfb::SectorLoader& file) {
  auto cf = cfb::CompoundFileReader::open(file);
  if (!cf) {
    return static_cast<cfb::CompoundFileRefusal>(cf.error().code) ==
                   cfb::CompoundFileRefusal::ZipContainer
               ? FileKind::Zip
               : FileKind::Unknown;
  }
  const std::uint32_t root = cf->rootId();
  if (holds(*cf, root, u"PowerPoint Document", cfb::EntryType::Stream))
    return FileKind::PowerPoint97;
  if (auto dual = cf->find(root, u"PP97_DUALSTORAGE");
      dual && *dual != cfb::CompoundFileReader::kNoEntry &&
      holds(*cf, *dual, u"PowerPoint Document", cfb::EntryType::Stream))
    return FileKind::PowerPoint97;
  if (holds(*cf, root, u"PP40", cfb::EntryType::Stream) ||
      holds(*cf, root, u"PersistentStorage Directory", cfb::EntryType::Stream))
    return FileKind::PowerPoint95;
  if (holds(*cf, root, u"EncryptionInfo", cfb::EntryType::Stream) &&
      holds(*cf, root, u"EncryptedPackage", cfb::EntryType::Stream))
    return FileKind::EncryptedPackage;
  return FileKind::OtherCompoundFile;
}

}  // namespace plexidune::formats::ppt
