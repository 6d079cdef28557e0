// Standard and agile encryption of Office 2007+ packages: reading the encryption
// information, checking a password against its verifier, and decrypting the package.
#include "formats/crypto/encrypted_package.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "formats/crypto/primitives.h"
#include "formats/crypto/rc4_cryptoapi.h"

#if PLEXIDUNE_AGILE_ENCRYPTION
#include <pugixml.hpp>
#endif

namespace plexidune::formats::crypto {

namespace {

using ByteVector = std::vector<std::byte>;

Error refuse(PackageRefusal why, std::string message) {
  return fail(std::move(message), static_cast<int>(why));
}
Error damaged(const std::string& what) {
  return refuse(PackageRefusal::Damaged, "the file is damaged: " + what);
}
Error wrongPassword() {
  return refuse(PackageRefusal::WrongPassword, "the file is password-protected");
}

ByteVector littleEndian(std::uint32_t value) {
  return {std::byte(value & 0xFF), std::byte((value >> 8) & 0xFF), std::byte((value >> 16) & 0xFF),
          std::byte(value >> 24)};
}

ByteVector copy(Bytes bytes) { return {bytes.begin(), bytes.end()}; }

// The package's declared size and its encrypted bytes.
struct EncryptedData {
  std::uint64_t size = 0;
  Bytes data;
};

Result<EncryptedData> encryptedData(Bytes stream) {
  ByteCursor cursor(stream);
  auto size = cursor.u64();
  if (!size) return damaged("its encrypted package is cut short");
  EncryptedData data{*size, stream.subspan(8)};
  if (data.size > data.data.size()) return damaged("its encrypted package is shorter than it says");
  return data;
}

// ---- Standard encryption: AES in ECB mode, a key from SHA-1 iterated 50,000 times.

constexpr std::uint32_t kAes128 = 0x660E, kAes192 = 0x660F, kAes256 = 0x6610;
constexpr std::uint32_t kSha1 = 0x8004;
constexpr int kStandardSpinCount = 50000;

struct StandardEncryption {
  std::size_t keySize = 16;
  ByteVector salt, verifier, verifierHash;
};

Result<StandardEncryption> readStandard(ByteCursor& cursor) {
  auto headerSize = cursor.u32();
  if (!headerSize || *headerSize < 32 || *headerSize > 1024)
    return damaged("its encryption header has a wrong size");
  auto header = cursor.bytes(*headerSize);
  if (!header) return damaged("its encryption header is cut short");
  ByteCursor h(*header);
  h.skip(8);  // flags, size of extra data
  const std::uint32_t algorithm = h.u32().value_or(0);
  const std::uint32_t hash = h.u32().value_or(0);
  const std::uint32_t keyBits = h.u32().value_or(0);
  if ((algorithm != kAes128 && algorithm != kAes192 && algorithm != kAes256) ||
      (hash != kSha1 && hash != 0))
    return refuse(PackageRefusal::Unsupported,
                  "it is encrypted in a way this program does not read (not AES with SHA-1)");
  if (keyBits != 128 && keyBits != 192 && keyBits != 256)
    return damaged("its encryption header names a key of " + std::to_string(keyBits) + " bits");
  auto saltSize = cursor.u32();
  if (!saltSize || *saltSize != 16) return damaged("its password verifier has a wrong salt");
  auto salt = cursor.bytes(16);
  auto verifier = cursor.bytes(16);
  auto hashSize = cursor.u32();
  auto verifierHash = cursor.bytes(32);
  if (!salt || !verifier || !hashSize || *hashSize != 20 || !verifierHash)
    return damaged("its password verifier is cut short");
  return StandardEncryption{keyBits / 8, copy(*salt), copy(*verifier), copy(*verifierHash)};
}

ByteVector standardKey(const StandardEncryption& e, std::u16string_view password) {
  ByteVector h = digest(HashAlgorithm::Sha1, {e.salt, passwordBytes(password)});
  for (int i = 0; i < kStandardSpinCount; ++i)
    h = digest(HashAlgorithm::Sha1, {littleEndian(static_cast<std::uint32_t>(i)), h});
  const ByteVector final = digest(HashAlgorithm::Sha1, {h, littleEndian(0)});
  ByteVector inner(64, std::byte{0x36}), outer(64, std::byte{0x5C});
  for (std::size_t i = 0; i < final.size(); ++i) {
    inner[i] ^= final[i];
    outer[i] ^= final[i];
  }
  ByteVector key = digest(HashAlgorithm::Sha1, {inner});
  const ByteVector second = digest(HashAlgorithm::Sha1, {outer});
  key.insert(key.end(), second.begin(), second.end());
  key.resize(e.keySize);
  return key;
}

bool standardVerifies(const StandardEncryption& e, const ByteVector& key) {
  ByteVector verifier = e.verifier, hash = e.verifierHash;
  if (!aesDecryptEcb(key, verifier) || !aesDecryptEcb(key, hash)) return false;
  hash.resize(20);
  return digest(HashAlgorithm::Sha1, {verifier}) == hash;
}

Result<ByteVector> decryptStandard(ByteCursor& info, Bytes package,
                                   const std::vector<std::u16string>& passwords) {
  auto encryption = readStandard(info);
  if (!encryption) return encryption.error();
  std::optional<ByteVector> key;
  for (const auto& password : passwords) {
    ByteVector candidate = standardKey(*encryption, password);
    if (standardVerifies(*encryption, candidate)) {
      key = std::move(candidate);
      break;
    }
  }
  if (!key) return wrongPassword();
  auto data = encryptedData(package);
  if (!data) return data.error();
  ByteVector plain = copy(data->data.first(data->data.size() / 16 * 16));
  if (plain.size() < data->size || !aesDecryptEcb(*key, plain))
    return damaged("its encrypted package is cut short");
  plain.resize(static_cast<std::size_t>(data->size));
  return plain;
}

// ---- Agile encryption: parameters in XML, AES in CBC mode over 4096-byte segments.

#if PLEXIDUNE_AGILE_ENCRYPTION

constexpr std::array<std::uint8_t, 8> kVerifierInputBlock = {0xfe, 0xa7, 0xd2, 0x76,
                                                             0x3b, 0x4b, 0x9e, 0x79};
constexpr std::array<std::uint8_t, 8> kVerifierValueBlock = {0xd7, 0xaa, 0x0f, 0x6d,
                                                             0x30, 0x61, 0x34, 0x4e};
constexpr std::array<std::uint8_t, 8> kKeyValueBlock = {0x14, 0x6e, 0x0b, 0xe7,
                                                        0xab, 0xac, 0xd0, 0xd6};
constexpr std::size_t kSegmentSize = 4096;
constexpr unsigned long kLongestSpinCount = 10'000'000;

std::optional<ByteVector> base64(const char* text) {
  ByteVector out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char* c = text; *c; ++c) {
    int value;
    if (*c >= 'A' && *c <= 'Z')
      value = *c - 'A';
    else if (*c >= 'a' && *c <= 'z')
      value = *c - 'a' + 26;
    else if (*c >= '0' && *c <= '9')
      value = *c - '0' + 52;
    else if (*c == '+')
      value = 62;
    else if (*c == '/')
      value = 63;
    else if (*c == '=' || *c == ' ' || *c == '\r' || *c == '\n' || *c == '\t')
      continue;
    else
      return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      out.push_back(std::byte((bits >> 16) & 0xFF));
      out.push_back(std::byte((bits >> 8) & 0xFF));
      out.push_back(std::byte(bits & 0xFF));
      bits = 0;
      count = 0;
    }
  }
  if (count == 2) out.push_back(std::byte((bits >> 4) & 0xFF));
  if (count == 3) {
    out.push_back(std::byte((bits >> 10) & 0xFF));
    out.push_back(std::byte((bits >> 2) & 0xFF));
  }
  if (count == 1) return std::nullopt;
  return out;
}

// The element's name without its namespace prefix.
std::string_view localName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& parent, std::string_view name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && localName(c) == name) return c;
  return {};
}

struct CipherParameters {
  HashAlgorithm hash = HashAlgorithm::Sha1;
  std::size_t hashSize = 20, keySize = 16, blockSize = 16;
  ByteVector salt;
};

std::optional<HashAlgorithm> hashNamed(std::string_view name) {
  if (name == "SHA1") return HashAlgorithm::Sha1;
  if (name == "SHA256") return HashAlgorithm::Sha256;
  if (name == "SHA384") return HashAlgorithm::Sha384;
  if (name == "SHA512") return HashAlgorithm::Sha512;
  return std::nullopt;
}

Result<CipherParameters> parameters(const pugi::xml_node& node) {
  if (!node) return damaged("its encryption information lacks a part");
  if (std::string_view(node.attribute("cipherAlgorithm").value()) != "AES" ||
      std::string_view(node.attribute("cipherChaining").value()) != "ChainingModeCBC")
    return refuse(PackageRefusal::Unsupported,
                  "it is encrypted in a way this program does not read (not AES in CBC mode)");
  auto hash = hashNamed(node.attribute("hashAlgorithm").value());
  if (!hash)
    return refuse(PackageRefusal::Unsupported,
                  std::string("it is encrypted in a way this program does not read (hash ") +
                      node.attribute("hashAlgorithm").value() + ")");
  CipherParameters p;
  p.hash = *hash;
  p.hashSize = digestSize(*hash);
  p.keySize = node.attribute("keyBits").as_uint() / 8;
  p.blockSize = node.attribute("blockSize").as_uint();
  auto salt = base64(node.attribute("saltValue").value());
  if ((p.keySize != 16 && p.keySize != 24 && p.keySize != 32) || p.blockSize != 16 || !salt ||
      salt->empty())
    return damaged("its encryption information has wrong parameters");
  p.salt = std::move(*salt);
  return p;
}

// A hash cut to `size` bytes, or made up to it with 0x36.
ByteVector fitted(ByteVector bytes, std::size_t size) {
  bytes.resize(size, std::byte{0x36});
  return bytes;
}

template <std::size_t N>
Bytes blockKey(const std::array<std::uint8_t, N>& block) {
  return {reinterpret_cast<const std::byte*>(block.data()), N};
}

Result<ByteVector> decryptAgile(Bytes xml, Bytes package,
                                const std::vector<std::u16string>& passwords) {
  pugi::xml_document document;
  // No entities beyond XML's own, no DOCTYPE: pugixml expands none and fetches nothing.
  const auto parsed =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_doctype);
  if (!parsed) return damaged("its encryption information is not well-formed XML");
  const pugi::xml_node encryption = child(document, "encryption");
  auto keyData = parameters(child(encryption, "keyData"));
  if (!keyData) return keyData.error();
  pugi::xml_node encryptedKey;
  for (pugi::xml_node e : child(encryption, "keyEncryptors").children())
    if (localName(e) == "keyEncryptor" &&
        std::string_view(e.attribute("uri").value()) ==
            "http://schemas.microsoft.com/office/2006/keyEncryptor/password")
      encryptedKey = child(e, "encryptedKey");
  if (!encryptedKey)
    return refuse(PackageRefusal::Unsupported,
                  "it is encrypted for a certificate, not with a password");
  auto key = parameters(encryptedKey);
  if (!key) return key.error();
  const unsigned long spinCount = encryptedKey.attribute("spinCount").as_ullong();
  auto verifierInput = base64(encryptedKey.attribute("encryptedVerifierHashInput").value());
  auto verifierValue = base64(encryptedKey.attribute("encryptedVerifierHashValue").value());
  auto keyValue = base64(encryptedKey.attribute("encryptedKeyValue").value());
  if (spinCount > kLongestSpinCount || !verifierInput || !verifierValue || !keyValue ||
      verifierInput->size() % 16 || verifierValue->size() % 16 || keyValue->size() % 16)
    return damaged("its password verifier has wrong parameters");

  std::optional<ByteVector> packageKey;
  for (const auto& password : passwords) {
    ByteVector h = digest(key->hash, {key->salt, passwordBytes(password)});
    for (unsigned long i = 0; i < spinCount; ++i)
      h = digest(key->hash, {littleEndian(static_cast<std::uint32_t>(i)), h});
    const auto derive = [&](Bytes block) {
      return fitted(digest(key->hash, {h, block}), key->keySize);
    };
    ByteVector input = *verifierInput, value = *verifierValue, wrapped = *keyValue;
    if (!aesDecryptCbc(derive(blockKey(kVerifierInputBlock)), key->salt, input) ||
        !aesDecryptCbc(derive(blockKey(kVerifierValueBlock)), key->salt, value) ||
        value.size() < key->hashSize)
      return damaged("its password verifier has wrong parameters");
    input.resize(std::min(input.size(), key->salt.size()));
    value.resize(key->hashSize);
    if (digest(key->hash, {input}) != value) continue;
    if (!aesDecryptCbc(derive(blockKey(kKeyValueBlock)), key->salt, wrapped) ||
        wrapped.size() < keyData->keySize)
      return damaged("its encrypted key is cut short");
    wrapped.resize(keyData->keySize);
    packageKey = std::move(wrapped);
    break;
  }
  if (!packageKey) return wrongPassword();

  auto data = encryptedData(package);
  if (!data) return data.error();
  ByteVector plain;
  plain.reserve(data->data.size());
  for (std::size_t at = 0, segment = 0; at < data->size; at += kSegmentSize, ++segment) {
    const std::size_t length = std::min(kSegmentSize, data->data.size() - at) / 16 * 16;
    if (length == 0) return damaged("its encrypted package is cut short");
    ByteVector part = copy(data->data.subspan(at, length));
    const ByteVector iv = fitted(
        digest(keyData->hash, {keyData->salt, littleEndian(static_cast<std::uint32_t>(segment))}),
        keyData->blockSize);
    if (!aesDecryptCbc(*packageKey, iv, part)) return damaged("its encrypted package is broken");
    plain.insert(plain.end(), part.begin(), part.end());
  }
  if (plain.size() < data->size) return damaged("its encrypted package is cut short");
  plain.resize(static_cast<std::size_t>(data->size));
  return plain;
}

#endif

Result<ByteVector> readStream(const cfb::CompoundFileReader& file, std::u16string_view name) {
  auto id = file.find(file.rootId(), name);
  if (!id) return damaged(id.error().message);
  if (*id == cfb::CompoundFileReader::kNoEntry)
    return damaged("it has no " + std::string(name.begin(), name.end()) + " stream");
  auto stream = file.read(*id);
  if (!stream) return damaged(stream.error().message);
  return copy(stream->bytes());
}

}  // namespace

bool readsAgileEncryption() { return PLEXIDUNE_AGILE_ENCRYPTION; }

Result<std::vector<std::byte>> decryptPackage(const cfb::CompoundFileReader& file,
                                              const std::vector<std::u16string>& passwords) {
  auto info = readStream(file, u"EncryptionInfo");
  if (!info) return info.error();
  auto package = readStream(file, u"EncryptedPackage");
  if (!package) return package.error();
  ByteCursor cursor(*info);
  auto major = cursor.u16();
  auto minor = cursor.u16();
  auto flags = cursor.u32();
  if (!major || !minor || !flags) return damaged("its encryption information is cut short");
  if ((*major == 3 || *major == 4) && *minor == 2)
    return decryptStandard(cursor, *package, passwords);
  if (*major == 4 && *minor == 4) {
#if PLEXIDUNE_AGILE_ENCRYPTION
    return decryptAgile(Bytes(*info).subspan(8), *package, passwords);
#else
    return refuse(PackageRefusal::Unsupported,
                  "it is encrypted in the agile way, which this build does not read");
#endif
  }
  return refuse(PackageRefusal::Unsupported,
                "it is encrypted in a way this program does not read (version " +
                    std::to_string(*major) + "." + std::to_string(*minor) + ")");
}

}  // namespace plexidune::formats::crypto
