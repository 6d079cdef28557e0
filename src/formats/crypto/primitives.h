// The cryptographic primitives the readers of password-protected files need, behind one small
// interface: hashes, RC4 and AES. The work is done by the platform's well-kept library (nettle
// on Linux, BCrypt on Windows), chosen when the program is built; nothing here is hand-written.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace plexidune::formats::crypto {

using Bytes = std::span<const std::byte>;
using MutableBytes = std::span<std::byte>;

enum class HashAlgorithm { Md5, Sha1, Sha256, Sha384, Sha512 };

// The length of a digest, in bytes.
std::size_t digestSize(HashAlgorithm algorithm);

// A hash fed piece by piece.
class Hash {
 public:
  explicit Hash(HashAlgorithm algorithm);
  ~Hash();
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;

  Hash& update(Bytes data);
  // The digest of everything fed since the hash began; the hash then starts afresh.
  std::vector<std::byte> finish();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The digest of the pieces, one after the other.
std::vector<std::byte> digest(HashAlgorithm algorithm, std::initializer_list<Bytes> pieces);

// The RC4 stream cipher: the same call encrypts and decrypts, going on in the stream.
class Rc4 {
 public:
  // A key of 6 to 16 bytes; throws std::invalid_argument for another length. (CryptoAPI, which
  // stands in where BCrypt has no RC4, pads a 40-bit key with 88 zero bits, as the Office
  // formats do themselves: such a key is given padded, as 16 bytes.)
  explicit Rc4(Bytes key);
  ~Rc4();
  Rc4(const Rc4&) = delete;
  Rc4& operator=(const Rc4&) = delete;

  void apply(MutableBytes data);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// AES with a key of 16, 24 or 32 bytes over whole 16-byte blocks, in place; false (and the
// data untouched) for another key length, a partial block or an initial vector that is not
// one block. Without padding: the formats say themselves how much of the last block counts.
bool aesDecryptEcb(Bytes key, MutableBytes data);
bool aesDecryptCbc(Bytes key, Bytes iv, MutableBytes data);
bool aesEncryptEcb(Bytes key, MutableBytes data);
bool aesEncryptCbc(Bytes key, Bytes iv, MutableBytes data);

// Which library does the work, for the messages of the tests.
const char* backendName();

}  // namespace plexidune::formats::crypto
