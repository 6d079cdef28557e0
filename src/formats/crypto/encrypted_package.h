// The package of an encrypted Office 2007+ document (a .pptx, say): a compound file whose
// EncryptionInfo stream says how the EncryptedPackage stream was encrypted, with AES keys
// derived from a password in the standard or the agile way.
#pragma once

#include <string>
#include <vector>

#include "formats/cfb/compound_file_reader.h"
#include "formats/common/result.h"

namespace plexidune::formats::crypto {

enum class PackageRefusal : int {  // stored in Error::code
  Damaged = 0,
  WrongPassword = 1,  // no password given opens it (or none was given)
  Unsupported = 2,    // encrypted in a way this program does not read
};

// The package's bytes (a zip archive), decrypted with the first of `passwords` that opens it.
Result<std::vector<std::byte>> decryptPackage(const cfb::CompoundFileReader& file,
                                              const std::vector<std::u16string>& passwords);

// Whether this build reads agile encryption (it needs the XML parser).
bool readsAgileEncryption();

}  // namespace plexidune::formats::crypto
