// A password-protected presentation's PowerPoint Document stream made readable: each persist
// object was encrypted on its own, with RC4 keys made from the password, and is decrypted
// in a copy of the stream, where the rest of the reader finds it as in any other file.
#pragma once

#include <string>
#include <vector>

#include "formats/common/byte_cursor.h"
#include "formats/common/result.h"
#include "formats/ppt/persist_directory.h"

namespace plexidune::formats::ppt {

// The password PowerPoint gives a presentation protected only against changes (one that
// anybody may open and read): it opens such a file without asking, and so does this reader.
inline constexpr char16_t kDefaultPassword[] = u"/01Hannes Ruescher/01";

// The stream with every persist object of `directory` decrypted, with the first of the
// default password and `passwords` that opens it; refused as Refusal::Encrypted when none
// does, Refusal::UnsupportedEncryption for encryption of another kind, or as damaged.
Result<std::vector<std::byte>> decryptDocument(Bytes document, const PersistDirectory& directory,
                                               const std::vector<std::u16string>& passwords);

}  // namespace plexidune::formats::ppt
