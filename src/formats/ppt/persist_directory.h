// Where each persistent object (document, slides, notes) of a presentation lives in the
// PowerPoint Document stream, after all the edits the file has been saved with.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "formats/common/byte_cursor.h"
#include "formats/common/result.h"

namespace plexidune::formats::ppt {

struct PersistDirectory {
  std::unordered_map<std::uint32_t, std::uint32_t> offsets;  // persist id -> stream offset
  std::uint32_t documentPersistId = 0;
  // Set when the newest edit points at an encryption session.
  std::optional<std::uint32_t> encryptionPersistId;

  std::optional<std::uint32_t> offsetOf(std::uint32_t persistId) const {
    auto found = offsets.find(persistId);
    if (found == offsets.end()) return std::nullopt;
    return found->second;
  }
};

// Follows the chain of user edits from the newest (at `currentEditOffset`) back to the
// first; for each persist id the newest edit's offset wins.
Result<PersistDirectory> readPersistDirectory(Bytes document, std::uint32_t currentEditOffset);

// For a stream whose chain of edits is broken (a cycle, an offset out of range, an edit cut
// short), what PowerPoint's repair finds: every persist directory the stream's top-level
// records hold, the later one winning for each persist id, with the document of the newest
// edit that names one; without such an edit, the newest document record listed. Fails when
// no persist directory lists a document record.
Result<PersistDirectory> recoverPersistDirectory(Bytes document);

// The directory lists a document record under its document persist id.
bool findsDocument(Bytes document, const PersistDirectory& directory);

}  // namespace plexidune::formats::ppt
