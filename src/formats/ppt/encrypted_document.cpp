// Finding the encryption session, trying the passwords, and decrypting the persist objects.
#include "formats/ppt/encrypted_document.h"

#include <algorithm>
#include <unordered_set>

#include "formats/crypto/rc4_cryptoapi.h"
#include "formats/ppt/presentation_reader.h"
#include "formats/ppt/record.h"
#include "formats/ppt/record_types.h"

namespace plexidune::formats::ppt {

namespace {

constexpr std::size_t kRecordHeaderSize = 8;

Error refuse(Refusal why, std::string message) {
  return fail(std::move(message), static_cast<int>(why));
}

}  // namespace

Result<std::vector<std::byte>> decryptDocument(Bytes document, const PersistDirectory& directory,
                                               const std::vector<std::u16string>& passwords) {
  const std::uint32_t sessionId = directory.encryptionPersistId.value_or(0);
  auto sessionOffset = directory.offsetOf(sessionId);
  std::optional<Record> session;
  if (sessionOffset)
    if (auto record = recordAt(document, *sessionOffset)) session = *record;
  if (!session || session->type != rt::CryptSession10Container)
    return refuse(Refusal::Damaged, "the file is damaged: its encryption session (persist id " +
                                        std::to_string(sessionId) + ") is missing");

  auto encryption = crypto::Rc4CryptoApi::read(session->body);
  if (!encryption) {
    const bool unsupported = encryption.error().message.starts_with("it is encrypted");
    return refuse(unsupported ? Refusal::UnsupportedEncryption : Refusal::Damaged,
                  unsupported ? encryption.error().message
                              : "the file is damaged: " + encryption.error().message);
  }

  std::optional<crypto::Rc4CryptoApiKey> key = encryption->unlock(kDefaultPassword);
  for (auto password = passwords.begin(); !key && password != passwords.end(); ++password)
    key = encryption->unlock(*password);
  if (!key) return refuse(Refusal::Encrypted, "the file is password-protected");

  // Each persist object is a record whose header and body are one RC4 stream, keyed by its
  // persist id. Each offset is decrypted once, and no more bytes in all than the stream has
  // twice over, however a damaged directory makes objects overlap.
  std::vector<std::byte> plain(document.begin(), document.end());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> objects(directory.offsets.begin(),
                                                               directory.offsets.end());
  std::sort(objects.begin(), objects.end());
  std::unordered_set<std::uint32_t> done;
  std::size_t budget = 2 * plain.size();
  for (const auto& [persistId, offset] : objects) {
    if (persistId == sessionId || offset >= plain.size() || !done.insert(offset).second) continue;
    const std::size_t available = plain.size() - offset;
    if (available < kRecordHeaderSize) continue;
    std::span<std::byte> at(plain.data() + offset, available);
    auto cipher = key->forBlock(persistId);
    cipher->apply(at.first(kRecordHeaderSize));
    ByteCursor header(at.first(kRecordHeaderSize));
    header.skip(4);
    const std::size_t length =
        std::min<std::size_t>(header.u32().value_or(0), available - kRecordHeaderSize);
    if (length > budget)
      return refuse(Refusal::Damaged,
                    "the file is damaged: its encrypted objects overlap beyond their stream");
    budget -= length;
    cipher->apply(at.subspan(kRecordHeaderSize, length));
  }
  return plain;
}

}  // namespace plexidune::formats::ppt
