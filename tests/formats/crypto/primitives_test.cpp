// The primitives, whichever library does the work, give the published test vectors: RFC 1321
// (MD5), FIPS 180 (SHA-1, SHA-2), RFC 6229 (RC4), FIPS 197 and SP 800-38A (AES).
#include "formats/crypto/primitives.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace plexidune::formats::crypto {
namespace {

std::vector<std::byte> hex(const std::string& text) {
  std::vector<std::byte> bytes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    bytes.push_back(std::byte(std::stoi(text.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string hex(const std::vector<std::byte>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (std::byte b : bytes) {
    text += digits[std::to_integer<unsigned>(b) >> 4];
    text += digits[std::to_integer<unsigned>(b) & 15];
  }
  return text;
}

std::vector<std::byte> text(const std::string& s) {
  std::vector<std::byte> bytes;
  for (char c : s) bytes.push_back(std::byte(c));
  return bytes;
}

TEST(CryptoPrimitives, HashesGiveThePublishedDigests) {
  const struct {
    HashAlgorithm algorithm;
    std::string message, digest;
  } cases[] = {
      {HashAlgorithm::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {HashAlgorithm::Md5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {HashAlgorithm::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {HashAlgorithm::Sha1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {HashAlgorithm::Sha256, "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {HashAlgorithm::Sha384, "abc",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca1"
       "34c825a7"},
      {HashAlgorithm::Sha512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23"
       "a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {HashAlgorithm::Sha512, "",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2"
       "877eec2f63b931bd47417a81a538327af927da3e"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(backendName() + (": " + c.message));
    EXPECT_EQ(hex(digest(c.algorithm, {text(c.message)})), c.digest);
    EXPECT_EQ(digestSize(c.algorithm) * 2, c.digest.size());
    // Fed in pieces, and again after a finish: the same digest.
    Hash hash(c.algorithm);
    const auto whole = text(c.message);
    const std::size_t half = whole.size() / 2;
    hash.update(std::span(whole).first(half)).update(std::span(whole).subspan(half));
    EXPECT_EQ(hex(hash.finish()), c.digest);
    EXPECT_EQ(hex(hash.update(whole).finish()), c.digest);
  }
}

TEST(CryptoPrimitives, Rc4GivesThePublishedKeyStreamAndGoesOnAcrossCalls) {
  const struct {
    std::string key, stream;  // the key stream's first 32 bytes
  } cases[] = {
      // A 40-bit key as CryptoAPI and the Office formats use it, padded with zeros (the
      // stream as OpenSSL gives it for that key).
      {"01020304050000000000000000000000",
       "ee5441e6b38c2d5a75a6db590a1cbd2a8f4f473114c3def2b040b3a7a6432764"},
      {"01020304050607", "293f02d47f37c9b633f2af5285feb46be620f1390d19bd84e2e0fd752031afc1"},
      {"0102030405060708090a0b0c0d0e0f10",
       "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(backendName()) + ": key " + c.key);
    std::vector<std::byte> data(32);
    Rc4 rc4(hex(c.key));
    rc4.apply(std::span(data).first(5));
    rc4.apply(std::span(data).subspan(5));
    EXPECT_EQ(hex(data), c.stream);
    // The same call decrypts.
    Rc4 again(hex(c.key));
    again.apply(data);
    EXPECT_EQ(data, std::vector<std::byte>(32));
  }
  // Keys the platforms do not all take alike are refused everywhere.
  EXPECT_THROW(Rc4(hex("0102030405")), std::invalid_argument);
  EXPECT_THROW(Rc4(hex("000102030405060708090a0b0c0d0e0f10")), std::invalid_argument);
}

TEST(CryptoPrimitives, AesGivesThePublishedBlocksBothWays) {
  const struct {
    const char* what;
    std::string key, iv, plain, cipher;
  } cases[] = {
      {"AES-128 ECB", "000102030405060708090a0b0c0d0e0f", "", "00112233445566778899aabbccddeeff",
       "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"AES-192 ECB", "000102030405060708090a0b0c0d0e0f1011121314151617", "",
       "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"AES-256 ECB", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "",
       "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
      {"AES-128 CBC", "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f",
       "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
       "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
      {"AES-256 CBC", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "000102030405060708090a0b0c0d0e0f",
       "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
       "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(backendName()) + ": " + c.what);
    const bool cbc = !c.iv.empty();
    auto data = hex(c.plain);
    ASSERT_TRUE(cbc ? aesEncryptCbc(hex(c.key), hex(c.iv), data) : aesEncryptEcb(hex(c.key), data));
    EXPECT_EQ(hex(data), c.cipher);
    ASSERT_TRUE(cbc ? aesDecryptCbc(hex(c.key), hex(c.iv), data) : aesDecryptEcb(hex(c.key), data));
    EXPECT_EQ(hex(data), c.plain);
  }
  // What AES cannot take is refused, and the data left as it was.
  std::vector<std::byte> partial(20, std::byte{7});
  EXPECT_FALSE(aesDecryptEcb(hex("000102030405060708090a0b0c0d0e0f"), partial));
  EXPECT_FALSE(aesDecryptEcb(hex("0001020304"), std::span(partial).first(16)));
  EXPECT_FALSE(aesDecryptCbc(hex("000102030405060708090a0b0c0d0e0f"), hex("0001"),
                             std::span(partial).first(16)));
  EXPECT_EQ(partial, std::vector<std::byte>(20, std::byte{7}));
}

}  // namespace
}  // namespace plexidune::formats::crypto
