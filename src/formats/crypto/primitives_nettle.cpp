// The primitives over nettle, GNU's low-level cryptographic library.
#include <nettle/aes.h>
#include <nettle/arcfour.h>
#include <nettle/cbc.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <variant>

#include "formats/crypto/primitives.h"

namespace plexidune::formats::crypto {

namespace {

const std::uint8_t* in(Bytes data) { return reinterpret_cast<const std::uint8_t*>(data.data()); }
std::uint8_t* out(MutableBytes data) { return reinterpret_cast<std::uint8_t*>(data.data()); }

}  // namespace

struct Hash::State {
  HashAlgorithm algorithm;
  std::variant<md5_ctx, sha1_ctx, sha256_ctx, sha512_ctx> context;

  void start() {
    switch (algorithm) {
      case HashAlgorithm::Md5:
        md5_init(&context.emplace<md5_ctx>());
        break;
      case HashAlgorithm::Sha1:
        sha1_init(&context.emplace<sha1_ctx>());
        break;
      case HashAlgorithm::Sha256:
        sha256_init(&context.emplace<sha256_ctx>());
        break;
      case HashAlgorithm::Sha384:
        sha384_init(&context.emplace<sha512_ctx>());
        break;
      case HashAlgorithm::Sha512:
        sha512_init(&context.emplace<sha512_ctx>());
        break;
    }
  }
};

std::size_t digestSize(HashAlgorithm algorithm) {
  switch (algorithm) {
    case HashAlgorithm::Md5:
      return MD5_DIGEST_SIZE;
    case HashAlgorithm::Sha1:
      return SHA1_DIGEST_SIZE;
    case HashAlgorithm::Sha256:
      return SHA256_DIGEST_SIZE;
    case HashAlgorithm::Sha384:
      return SHA384_DIGEST_SIZE;
    case HashAlgorithm::Sha512:
      return SHA512_DIGEST_SIZE;
  }
  return 0;
}

Hash::Hash(HashAlgorithm algorithm) : state_(new State{algorithm, {}}) { state_->start(); }
Hash::~Hash() = default;

Hash& Hash::update(Bytes data) {
  auto& c = state_->context;
  switch (state_->algorithm) {
    case HashAlgorithm::Md5:
      md5_update(&std::get<md5_ctx>(c), data.size(), in(data));
      break;
    case HashAlgorithm::Sha1:
      sha1_update(&std::get<sha1_ctx>(c), data.size(), in(data));
      break;
    case HashAlgorithm::Sha256:
      sha256_update(&std::get<sha256_ctx>(c), data.size(), in(data));
      break;
    case HashAlgorithm::Sha384:
      sha384_update(&std::get<sha512_ctx>(c), data.size(), in(data));
      break;
    case HashAlgorithm::Sha512:
      sha512_update(&std::get<sha512_ctx>(c), data.size(), in(data));
      break;
  }
  return *this;
}

std::vector<std::byte> Hash::finish() {
  std::vector<std::byte> result(digestSize(state_->algorithm));
  auto& c = state_->context;
  auto* to = out(result);
  switch (state_->algorithm) {
    case HashAlgorithm::Md5:
      md5_digest(&std::get<md5_ctx>(c), result.size(), to);
      break;
    case HashAlgorithm::Sha1:
      sha1_digest(&std::get<sha1_ctx>(c), result.size(), to);
      break;
    case HashAlgorithm::Sha256:
      sha256_digest(&std::get<sha256_ctx>(c), result.size(), to);
      break;
    case HashAlgorithm::Sha384:
      sha384_digest(&std::get<sha512_ctx>(c), result.size(), to);
      break;
    case HashAlgorithm::Sha512:
      sha512_digest(&std::get<sha512_ctx>(c), result.size(), to);
      break;
  }
  state_->start();  // nettle starts afresh itself; said here for every backend alike
  return result;
}

struct Rc4::State {
  arcfour_ctx context;
};

Rc4::Rc4(Bytes key) : state_(new State) {
  if (key.size() < 6 || key.size() > 16)
    throw std::invalid_argument("an RC4 key has 6 to 16 bytes");
  arcfour_set_key(&state_->context, key.size(), in(key));
}
Rc4::~Rc4() { std::memset(&state_->context, 0, sizeof state_->context); }

void Rc4::apply(MutableBytes data) {
  arcfour_crypt(&state_->context, data.size(), out(data), out(data));
}

namespace {

// One AES context for each key length, as nettle has them.
struct Aes {
  std::variant<aes128_ctx, aes192_ctx, aes256_ctx> context;
  nettle_cipher_func* function = nullptr;

  static bool make(Bytes key, bool decrypt, Aes& aes) {
    switch (key.size()) {
      case 16: {
        auto& c = aes.context.emplace<aes128_ctx>();
        decrypt ? aes128_set_decrypt_key(&c, in(key)) : aes128_set_encrypt_key(&c, in(key));
        aes.function = decrypt ? reinterpret_cast<nettle_cipher_func*>(aes128_decrypt)
                               : reinterpret_cast<nettle_cipher_func*>(aes128_encrypt);
        return true;
      }
      case 24: {
        auto& c = aes.context.emplace<aes192_ctx>();
        decrypt ? aes192_set_decrypt_key(&c, in(key)) : aes192_set_encrypt_key(&c, in(key));
        aes.function = decrypt ? reinterpret_cast<nettle_cipher_func*>(aes192_decrypt)
                               : reinterpret_cast<nettle_cipher_func*>(aes192_encrypt);
        return true;
      }
      case 32: {
        auto& c = aes.context.emplace<aes256_ctx>();
        decrypt ? aes256_set_decrypt_key(&c, in(key)) : aes256_set_encrypt_key(&c, in(key));
        aes.function = decrypt ? reinterpret_cast<nettle_cipher_func*>(aes256_decrypt)
                               : reinterpret_cast<nettle_cipher_func*>(aes256_encrypt);
        return true;
      }
      default:
        return false;
    }
  }
  const void* ctx() const {
    return std::visit([](const auto& c) -> const void* { return &c; }, context);
  }
};

enum class Mode { Ecb, Cbc };

bool aes(Bytes key, Bytes iv, MutableBytes data, bool decrypt, Mode mode) {
  if (data.size() % AES_BLOCK_SIZE != 0) return false;
  if (mode == Mode::Cbc && iv.size() != AES_BLOCK_SIZE) return false;
  Aes cipher;
  if (!Aes::make(key, decrypt, cipher)) return false;
  if (data.empty()) return true;
  if (mode == Mode::Ecb) {
    cipher.function(cipher.ctx(), data.size(), out(data), out(data));
    return true;
  }
  std::uint8_t vector[AES_BLOCK_SIZE];
  std::memcpy(vector, iv.data(), AES_BLOCK_SIZE);
  if (decrypt)
    cbc_decrypt(cipher.ctx(), cipher.function, AES_BLOCK_SIZE, vector, data.size(), out(data),
                out(data));
  else
    cbc_encrypt(cipher.ctx(), cipher.function, AES_BLOCK_SIZE, vector, data.size(), out(data),
                out(data));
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

const char* backendName() { return "nettle"; }

}  // namespace plexidune::formats::crypto
