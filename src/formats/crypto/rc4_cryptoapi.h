// Office's binary-document encryption with RC4 through CryptoAPI, as PowerPoint 2002 and
// later, Word and Excel write it: the encryption header and password verifier, and the keys
// for each block of the protected data, derived from a password.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/common/byte_cursor.h"
#include "formats/common/result.h"
#include "formats/crypto/primitives.h"

namespace plexidune::formats::crypto {

// A password that opens the protected data, as a key for each block.
class Rc4CryptoApiKey {
 public:
  // A fresh RC4 stream for block `block` (PowerPoint numbers its blocks by persist object).
  std::unique_ptr<Rc4> forBlock(std::uint32_t block) const;

 private:
  friend class Rc4CryptoApi;
  std::vector<std::byte> passwordHash_;  // H0: the salted password, hashed once
  std::size_t keySize_ = 16;             // bytes of each block's hash that make its key
};

class Rc4CryptoApi {
 public:
  // The encryption information: version, header and verifier; damage or another kind of
  // encryption is an error that says which.
  static Result<Rc4CryptoApi> read(Bytes encryptionInfo);

  // The key the password gives, when the verifier says it is the right one.
  std::optional<Rc4CryptoApiKey> unlock(std::u16string_view password) const;

  unsigned keyBits() const { return static_cast<unsigned>(keySize_ * 8); }

 private:
  std::vector<std::byte> salt_, verifier_, verifierHash_;
  std::size_t keySize_ = 5;
};

// A password's characters as the key derivations hash them: UTF-16, little-endian.
std::vector<std::byte> passwordBytes(std::u16string_view password);

}  // namespace plexidune::formats::crypto
