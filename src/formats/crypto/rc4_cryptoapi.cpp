// Reading the RC4 CryptoAPI encryption information and deriving the keys.
#include "formats/crypto/rc4_cryptoapi.h"

#include <algorithm>

namespace plexidune::formats::crypto {

namespace {

constexpr std::uint32_t kCryptoApiFlag = 0x04;
constexpr std::uint32_t kAesFlag = 0x20;
constexpr std::uint32_t kAlgorithmRc4 = 0x6801;
constexpr std::uint32_t kHashSha1 = 0x8004;
constexpr std::size_t kSaltSize = 16, kVerifierSize = 16, kSha1Size = 20;
constexpr std::uint32_t kLongestHeader = 1024;  // flags to CSP name: a few hundred bytes

Error damaged(const std::string& what) { return fail("its encryption information " + what); }

std::vector<std::byte> copy(Bytes bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::byte> littleEndian(std::uint32_t value) {
  return {std::byte(value & 0xFF), std::byte((value >> 8) & 0xFF), std::byte((value >> 16) & 0xFF),
          std::byte(value >> 24)};
}

}  // namespace

std::vector<std::byte> passwordBytes(std::u16string_view password) {
  std::vector<std::byte> bytes;
  bytes.reserve(password.size() * 2);
  for (char16_t c : password) {
    bytes.push_back(std::byte(c & 0xFF));
    bytes.push_back(std::byte(c >> 8));
  }
  return bytes;
}

Result<Rc4CryptoApi> Rc4CryptoApi::read(Bytes encryptionInfo) {
  ByteCursor cursor(encryptionInfo);
  auto major = cursor.u16();
  auto minor = cursor.u16();
  auto flags = cursor.u32();
  auto headerSize = cursor.u32();
  if (!major || !minor || !flags || !headerSize) return damaged("is cut short");
  if (*minor != 2 || *major < 2 || *major > 4)
    return fail("it is encrypted in a way this program does not read (version " +
                std::to_string(*major) + "." + std::to_string(*minor) + ")");
  if (*headerSize < 32 || *headerSize > kLongestHeader)
    return damaged("has a header of a wrong size");
  auto header = cursor.bytes(*headerSize);
  if (!header) return damaged("is cut short");
  ByteCursor h(*header);
  const std::uint32_t headerFlags = h.u32().value_or(0);
  h.skip(4);  // size of extra data
  const std::uint32_t algorithm = h.u32().value_or(0);
  const std::uint32_t hash = h.u32().value_or(0);
  std::uint32_t keyBits = h.u32().value_or(0);
  if (!(headerFlags & kCryptoApiFlag) || (headerFlags & kAesFlag) ||
      (algorithm != kAlgorithmRc4 && algorithm != 0) || (hash != kHashSha1 && hash != 0))
    return fail("it is encrypted in a way this program does not read (not RC4 with SHA-1)");
  if (keyBits == 0) keyBits = 40;
  if (keyBits < 40 || keyBits > 128 || keyBits % 8 != 0)
    return damaged("names a key of " + std::to_string(keyBits) + " bits");

  auto saltSize = cursor.u32();
  if (!saltSize || *saltSize != kSaltSize) return damaged("has a salt of a wrong size");
  auto salt = cursor.bytes(kSaltSize);
  auto verifier = cursor.bytes(kVerifierSize);
  auto hashSize = cursor.u32();
  if (!salt || !verifier || !hashSize) return damaged("is cut short");
  if (*hashSize != kSha1Size) return damaged("has a verifier hash of a wrong size");
  auto verifierHash = cursor.bytes(kSha1Size);
  if (!verifierHash) return damaged("is cut short");

  Rc4CryptoApi info;
  info.salt_ = copy(*salt);
  info.verifier_ = copy(*verifier);
  info.verifierHash_ = copy(*verifierHash);
  info.keySize_ = keyBits / 8;
  return info;
}

std::unique_ptr<Rc4> Rc4CryptoApiKey::forBlock(std::uint32_t block) const {
  std::vector<std::byte> key = digest(HashAlgorithm::Sha1, {passwordHash_, littleEndian(block)});
  key.resize(keySize_);
  // CryptoAPI's 40-bit keys are 128-bit keys whose last 88 bits are zero.
  if (keySize_ == 5) key.resize(16, std::byte{0});
  auto cipher = std::make_unique<Rc4>(key);
  std::fill(key.begin(), key.end(), std::byte{0});
  return cipher;
}

std::optional<Rc4CryptoApiKey> Rc4CryptoApi::unlock(std::u16string_view password) const {
  Rc4CryptoApiKey key;
  std::vector<std::byte> bytes = passwordBytes(password);
  key.passwordHash_ = digest(HashAlgorithm::Sha1, {salt_, bytes});
  std::fill(bytes.begin(), bytes.end(), std::byte{0});
  key.keySize_ = keySize_;

  // The verifier and its hash are one stream of block 0.
  std::vector<std::byte> verifier = verifier_, hash = verifierHash_;
  auto cipher = key.forBlock(0);
  cipher->apply(verifier);
  cipher->apply(hash);
  if (digest(HashAlgorithm::Sha1, {verifier}) != hash) return std::nullopt;
  return key;
}

}  // namespace plexidune::formats::crypto
