// Record framing beyond the walk itself: picking a walk up after damage, the record at an
// offset, a container's child.
#include "formats/ppt/record.h"

#include <string>

namespace plexidune::formats::ppt {

std::size_t findRecordHeader(Bytes bytes, std::size_t from, std::uint16_t versionInstance,
                             std::uint16_t type, std::uint16_t otherType) {
  for (std::size_t i = from; i + 8 <= bytes.size(); ++i) {
    ByteCursor cursor(bytes.subspan(i));
    if (*cursor.u16() != versionInstance) continue;
    std::uint16_t found = *cursor.u16();
    if (found != type && found != otherType) continue;
    if (*cursor.u32() <= cursor.remaining()) return i;
  }
  return bytes.size();
}

Result<Record> recordAt(Bytes stream, std::size_t offset) {
  ByteCursor cursor(stream);
  if (!cursor.seek(offset))
    return fail("a record offset (" + std::to_string(offset) + ") lies past the end of the stream");
  auto record = readRecordAt(cursor);
  if (!record)
    return fail("the record at offset " + std::to_string(offset) +
                " runs past the end of the stream");
  return *record;
}

std::optional<Record> findChild(Bytes container, std::uint16_t type,
                                std::optional<std::uint16_t> instance) {
  RecordReader reader(container);
  while (auto record = reader.next())
    if (record->type == type && (!instance || record->instance == *instance)) return record;
  return std::nullopt;
}

}  // namespace plexidune::formats::ppt
