// What kind of file a presentation's bytes are, told from their content alone: the way a file
// whose name says nothing (a content-addressed store's, a temporary one) is recognised.
#pragma once

#include "formats/cfb/sector_loader.h"

namespace plexidune::formats::ppt {

enum class FileKind {
  PowerPoint97,       // a compound file holding a PowerPoint Document stream
  PowerPoint95,       // a compound file laid out as PowerPoint 95 and older wrote them
  EncryptedPackage,   // a compound file holding an encrypted Office 2007+ package
  OtherCompoundFile,  // a compound file of another program (a Word or Excel file, say)
  Zip,                // a zip archive, such as an Office 2007+ package
  Unknown,            // anything else, or a compound file too damaged to tell
};

// Reads only the header and the directory.
FileKind fileKind(cfb::SectorLoader& file);

// Whether the converter and the presentation program read files of this kind.
inline bool isPowerPointFile(FileKind kind) {
  return kind == FileKind::PowerPoint97 || kind == FileKind::PowerPoint95;
}

}  // namespace plexidune::formats::ppt
