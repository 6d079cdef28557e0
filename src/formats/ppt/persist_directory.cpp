// Walks the user-edit chain of an incrementally saved presentation. The chain's offsets
// come from the file, so each one is checked and a revisited edit ends the walk as damage.
#include "formats/ppt/persist_directory.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "formats/ppt/record.h"
#include "formats/ppt/record_types.h"

namespace plexidune::formats::ppt {

namespace {

struct UserEdit {
  std::uint32_t offsetLastEdit = 0;
  std::uint32_t offsetPersistDirectory = 0;
  std::uint32_t documentPersistId = 0;
  std::optional<std::uint32_t> encryptionPersistId;
};

Result<UserEdit> readUserEdit(Bytes document, std::uint32_t offset) {
  auto record = recordAt(document, offset);
  if (!record)
    return fail("user edit at offset " + std::to_string(offset) + ": " + record.error().message);
  if (record->type != rt::UserEditAtom)
    return fail("no user edit at offset " + std::to_string(offset));
  ByteCursor body(record->body);
  body.skip(8);  // lastSlideIdRef, version, minor and major version
  auto offsetLastEdit = body.u32();
  auto offsetPersistDirectory = body.u32();
  auto documentPersistId = body.u32();
  if (!offsetLastEdit || !offsetPersistDirectory || !documentPersistId)
    return fail("the user edit at offset " + std::to_string(offset) + " is cut short");
  UserEdit edit{*offsetLastEdit, *offsetPersistDirectory, *documentPersistId, std::nullopt};
  body.skip(8);  // persistIdSeed, lastView, unused
  if (auto encryption = body.u32()) edit.encryptionPersistId = *encryption;
  return edit;
}

Status readDirectoryAtom(Bytes document, std::uint32_t offset, PersistDirectory& directory) {
  auto record = recordAt(document, offset);
  if (!record)
    return fail("persist directory at offset " + std::to_string(offset) + ": " +
                record.error().message);
  if (record->type != rt::PersistDirectoryAtom)
    return fail("no persist directory at offset " + std::to_string(offset));
  ByteCursor body(record->body);
  while (body.remaining() >= 4) {
    std::uint32_t entry = *body.u32();
    std::uint32_t firstId = entry & 0xFFFFF;
    std::uint32_t count = entry >> 20;
    if (std::size_t{count} * 4 > body.remaining())
      return fail("the persist directory at offset " + std::to_string(offset) +
                  " lists more entries than it holds");
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t streamOffset = *body.u32();
      // An older edit never overrides what a newer one said.
      directory.offsets.emplace(firstId + i, streamOffset);
    }
  }
  return Ok{};
}

}  // namespace

Result<PersistDirectory> readPersistDirectory(Bytes document, std::uint32_t currentEditOffset) {
  PersistDirectory directory;
  std::unordered_set<std::uint32_t> visited;
  // Edits that share one directory (only a hostile file has them) read it once.
  std::unordered_set<std::uint32_t> directoriesRead;
  std::uint32_t offset = currentEditOffset;
  bool newest = true;
  while (true) {
    if (!visited.insert(offset).second)
      return fail("the chain of user edits runs in a cycle at offset " + std::to_string(offset));
    auto edit = readUserEdit(document, offset);
    if (!edit) {
      // An older edit that cannot be read leaves what the newer ones said intact.
      if (newest) return edit.error();
      break;
    }
    if (newest) {
      directory.documentPersistId = edit->documentPersistId;
      directory.encryptionPersistId = edit->encryptionPersistId;
    }
    if (directoriesRead.insert(edit->offsetPersistDirectory).second) {
      auto status = readDirectoryAtom(document, edit->offsetPersistDirectory, directory);
      if (!status && newest) return status.error();
    }
    newest = false;
    if (edit->offsetLastEdit == 0) break;
    offset = edit->offsetLastEdit;
  }
  return directory;
}

bool findsDocument(Bytes document, const PersistDirectory& directory) {
  auto offset = directory.offsetOf(directory.documentPersistId);
  if (!offset) return false;
  auto record = recordAt(document, *offset);
  return record && record->type == rt::Document;
}

Result<PersistDirectory> recoverPersistDirectory(Bytes document) {
  std::vector<std::uint32_t> edits, directories;
  // Both kinds of atom have version and instance 0; a broken container between them hides
  // only itself.
  forEachRecordResynchronising(document, 0x0000, rt::PersistDirectoryAtom, rt::UserEditAtom,
                               [&](const Record& record) {
                                 auto offset = static_cast<std::uint32_t>(record.offset);
                                 if (record.type == rt::UserEditAtom) edits.push_back(offset);
                                 if (record.type == rt::PersistDirectoryAtom)
                                   directories.push_back(offset);
                               });

  PersistDirectory directory;
  // Edits are appended to the stream, so a later directory is a newer one. A directory
  // that breaks off keeps the entries it listed before the break.
  for (auto it = directories.rbegin(); it != directories.rend(); ++it)
    (void)readDirectoryAtom(document, *it, directory);

  for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
    auto edit = readUserEdit(document, *it);
    if (!edit) continue;
    directory.documentPersistId = edit->documentPersistId;
    if (findsDocument(document, directory)) {
      directory.encryptionPersistId = edit->encryptionPersistId;
      return directory;
    }
  }

  // No edit names a document that is there: take the newest document record listed.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> newest;  // offset, persist id
  for (auto [persistId, offset] : directory.offsets) {
    auto record = recordAt(document, offset);
    if (!record || record->type != rt::Document) continue;
    std::pair<std::uint32_t, std::uint32_t> candidate{offset, persistId};
    // Two ids listing one record: the smaller id, so that the choice never depends on order.
    if (!newest || candidate.first > newest->first ||
        (candidate.first == newest->first && candidate.second < newest->second))
      newest = candidate;
  }
  if (!newest) return fail("no persist directory lists a document record");
  directory.documentPersistId = newest->second;
  directory.encryptionPersistId.reset();
  return directory;
}

}  // namespace plexidune::formats::ppt
