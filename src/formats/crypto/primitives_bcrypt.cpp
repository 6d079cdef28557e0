// The primitives over Windows' own cryptography: BCrypt, and for RC4 where BCrypt has none
// (Wine's, for one) the older CryptoAPI of the same system.
#include <windows.h>
// windows.h first: the cryptography headers build on its types.
#include <bcrypt.h>
#include <wincrypt.h>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

#include "formats/crypto/primitives.h"

namespace plexidune::formats::crypto {

namespace {

PUCHAR in(Bytes data) { return reinterpret_cast<PUCHAR>(const_cast<std::byte*>(data.data())); }
PUCHAR out(MutableBytes data) { return reinterpret_cast<PUCHAR>(data.data()); }

[[noreturn]] void failed(const char* what, NTSTATUS status) {
  throw std::runtime_error(std::string("BCrypt: ") + what + " failed (status " +
                           std::to_string(static_cast<unsigned long>(status)) + ")");
}

// An algorithm provider, opened once for the process (BCrypt's handles serve every thread).
class Provider {
 public:
  Provider(const wchar_t* algorithm, const wchar_t* chaining = nullptr) {
    status_ = BCryptOpenAlgorithmProvider(&handle_, algorithm, nullptr, 0);
    if (BCRYPT_SUCCESS(status_) && chaining)
      status_ = BCryptSetProperty(
          handle_, BCRYPT_CHAINING_MODE, reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(chaining)),
          static_cast<ULONG>((std::wcslen(chaining) + 1) * sizeof(wchar_t)), 0);
  }
  bool available() const { return BCRYPT_SUCCESS(status_); }
  BCRYPT_ALG_HANDLE get() const {
    if (!available()) failed("opening an algorithm provider", status_);
    return handle_;
  }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
  NTSTATUS status_ = 0;
};

const Provider& hashProvider(HashAlgorithm algorithm) {
  static const Provider md5(BCRYPT_MD5_ALGORITHM), sha1(BCRYPT_SHA1_ALGORITHM),
      sha256(BCRYPT_SHA256_ALGORITHM), sha384(BCRYPT_SHA384_ALGORITHM),
      sha512(BCRYPT_SHA512_ALGORITHM);
  switch (algorithm) {
    case HashAlgorithm::Md5:
      return md5;
    case HashAlgorithm::Sha1:
      return sha1;
    case HashAlgorithm::Sha256:
      return sha256;
    case HashAlgorithm::Sha384:
      return sha384;
    case HashAlgorithm::Sha512:
    default:
      return sha512;
  }
}

}  // namespace

std::size_t digestSize(HashAlgorithm algorithm) {
  switch (algorithm) {
    case HashAlgorithm::Md5:
      return 16;
    case HashAlgorithm::Sha1:
      return 20;
    case HashAlgorithm::Sha256:
      return 32;
    case HashAlgorithm::Sha384:
      return 48;
    case HashAlgorithm::Sha512:
      return 64;
  }
  return 0;
}

struct Hash::State {
  HashAlgorithm algorithm;
  BCRYPT_HASH_HANDLE handle = nullptr;

  void start() {
    const NTSTATUS status =
        BCryptCreateHash(hashProvider(algorithm).get(), &handle, nullptr, 0, nullptr, 0, 0);
    if (!BCRYPT_SUCCESS(status)) failed("creating a hash", status);
  }
  ~State() {
    if (handle) BCryptDestroyHash(handle);
  }
};

Hash::Hash(HashAlgorithm algorithm) : state_(new State{algorithm}) { state_->start(); }
Hash::~Hash() = default;

Hash& Hash::update(Bytes data) {
  if (data.empty()) return *this;
  const NTSTATUS status =
      BCryptHashData(state_->handle, in(data), static_cast<ULONG>(data.size()), 0);
  if (!BCRYPT_SUCCESS(status)) failed("hashing", status);
  return *this;
}

std::vector<std::byte> Hash::finish() {
  std::vector<std::byte> result(digestSize(state_->algorithm));
  const NTSTATUS status =
      BCryptFinishHash(state_->handle, out(result), static_cast<ULONG>(result.size()), 0);
  if (!BCRYPT_SUCCESS(status)) failed("finishing a hash", status);
  BCryptDestroyHash(state_->handle);
  state_->handle = nullptr;
  state_->start();
  return result;
}

struct Rc4::State {
  BCRYPT_KEY_HANDLE key = nullptr;  // BCrypt's RC4
  HCRYPTPROV provider = 0;          // or the CryptoAPI's
  HCRYPTKEY legacyKey = 0;
  ~State() {
    if (key) BCryptDestroyKey(key);
    if (legacyKey) CryptDestroyKey(legacyKey);
    if (provider) CryptReleaseContext(provider, 0);
  }
};

Rc4::Rc4(Bytes key) : state_(new State) {
  if (key.size() < 6 || key.size() > 16)
    throw std::invalid_argument("an RC4 key has 6 to 16 bytes");
  static const Provider rc4(BCRYPT_RC4_ALGORITHM);
  if (rc4.available()) {
    const NTSTATUS status = BCryptGenerateSymmetricKey(rc4.get(), &state_->key, nullptr, 0, in(key),
                                                       static_cast<ULONG>(key.size()), 0);
    if (!BCRYPT_SUCCESS(status)) failed("making an RC4 key", status);
    return;
  }
  // The enhanced provider takes RC4 keys of 40 to 128 bits, imported as they are (no salt).
  if (!CryptAcquireContextW(&state_->provider, nullptr, nullptr, PROV_RSA_AES,
                            CRYPT_VERIFYCONTEXT) &&
      !CryptAcquireContextW(&state_->provider, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                            CRYPT_VERIFYCONTEXT))
    failed("opening the CryptoAPI provider", static_cast<NTSTATUS>(GetLastError()));
  std::vector<BYTE> blob(sizeof(BLOBHEADER) + sizeof(DWORD) + key.size());
  BLOBHEADER header{};
  header.bType = PLAINTEXTKEYBLOB;
  header.bVersion = CUR_BLOB_VERSION;
  header.aiKeyAlg = CALG_RC4;
  const DWORD length = static_cast<DWORD>(key.size());
  std::memcpy(blob.data(), &header, sizeof header);
  std::memcpy(blob.data() + sizeof header, &length, sizeof length);
  std::memcpy(blob.data() + sizeof header + sizeof length, key.data(), key.size());
  if (!CryptImportKey(state_->provider, blob.data(), static_cast<DWORD>(blob.size()), 0,
                      CRYPT_NO_SALT, &state_->legacyKey))
    failed("importing an RC4 key", static_cast<NTSTATUS>(GetLastError()));
  SecureZeroMemory(blob.data(), blob.size());
}

Rc4::~Rc4() = default;

void Rc4::apply(MutableBytes data) {
  if (data.empty()) return;
  if (state_->key) {
    ULONG done = 0;
    const NTSTATUS status =
        BCryptEncrypt(state_->key, out(data), static_cast<ULONG>(data.size()), nullptr, nullptr, 0,
                      out(data), static_cast<ULONG>(data.size()), &done, 0);
    if (!BCRYPT_SUCCESS(status)) failed("RC4", status);
    return;
  }
  DWORD length = static_cast<DWORD>(data.size());
  if (!CryptEncrypt(state_->legacyKey, 0, FALSE, 0, out(data), &length, length))
    failed("RC4", static_cast<NTSTATUS>(GetLastError()));
}

namespace {

enum class Mode { Ecb, Cbc };

bool aes(Bytes key, Bytes iv, MutableBytes data, bool decrypt, Mode mode) {
  if (data.size() % 16 != 0) return false;
  if (mode == Mode::Cbc && iv.size() != 16) return false;
  if (key.size() != 16 && key.size() != 24 && key.size() != 32) return false;
  if (data.empty()) return true;
  static const Provider ecb(BCRYPT_AES_ALGORITHM, BCRYPT_CHAIN_MODE_ECB);
  static const Provider cbc(BCRYPT_AES_ALGORITHM, BCRYPT_CHAIN_MODE_CBC);
  BCRYPT_KEY_HANDLE handle = nullptr;
  NTSTATUS status =
      BCryptGenerateSymmetricKey((mode == Mode::Ecb ? ecb : cbc).get(), &handle, nullptr, 0,
                                 in(key), static_cast<ULONG>(key.size()), 0);
  if (!BCRYPT_SUCCESS(status)) failed("making an AES key", status);
  UCHAR vector[16] = {};
  if (mode == Mode::Cbc) std::memcpy(vector, iv.data(), 16);
  std::vector<UCHAR> result(data.size());
  ULONG done = 0;
  const ULONG size = static_cast<ULONG>(data.size());
  PUCHAR v = mode == Mode::Cbc ? vector : nullptr;
  const ULONG vSize = mode == Mode::Cbc ? 16 : 0;
  status = decrypt ? BCryptDecrypt(handle, out(data), size, nullptr, v, vSize, result.data(), size,
                                   &done, 0)
                   : BCryptEncrypt(handle, out(data), size, nullptr, v, vSize, result.data(), size,
                                   &done, 0);
  BCryptDestroyKey(handle);
  if (!BCRYPT_SUCCESS(status)) failed("AES", status);
  std::memcpy(data.data(), result.data(), data.size());
  return true;
}

}  // namespace

bool aesDecryptEcb(Bytes key, MutableBytes data) { return aes(key, {}, data, true, Mode::Ecb); }
bool aesDecryptCbc(Bytes key, Bytes iv, MutableBytes data) {
  return aes(key, iv, data, true, Mode::Cbc);
}
bool aesEncryptEcb(Bytes key, MutableBytes data) { return aes(key, {}, data, false, Mode::Ecb); }
bool aesEncryptCbc(Bytes key, Bytes iv, MutableBytes data) {
  return aes(key, iv, data, false, Mode::Cbc);
}

const char* backendName() { return "BCrypt"; }

}  // namespace plexidune::formats::crypto
