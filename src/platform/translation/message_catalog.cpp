// Reading a compiled message catalog: a header, then two tables of (length, offset) pairs,
// the messages and their translations, each string NUL-terminated at its offset.
#include "platform/translation/message_catalog.h"

#include <cstdint>

namespace plexidune::translation {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;

class Words {
 public:
  Words(const unsigned char* bytes, std::size_t size, bool swapped)
      : bytes_(bytes), size_(size), swapped_(swapped) {}
  // The 32-bit word at `at`; false past the end.
  bool read(std::size_t at, std::uint32_t& out) const {
    if (at > size_ || size_ - at < 4) return false;
    const unsigned char* p = bytes_ + at;
    out = swapped_ ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                      std::uint32_t{p[2]} << 8 | p[3])
                   : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                      std::uint32_t{p[1]} << 8 | p[0]);
    return true;
  }
  // The string the table entry at `at` describes, which must end in a NUL inside the bytes.
  bool string(std::size_t at, std::string_view& out) const {
    std::uint32_t length = 0, offset = 0;
    if (!read(at, length) || !read(at + 4, offset)) return false;
    if (offset > size_ || size_ - offset <= length || bytes_[offset + length] != 0) return false;
    out = {reinterpret_cast<const char*>(bytes_ + offset), length};
    return true;
  }

 private:
  const unsigned char* bytes_;
  std::size_t size_;
  bool swapped_;
};

}  // namespace

MessageCatalog::MessageCatalog(const unsigned char* bytes, std::size_t size) {
  if (!bytes || size < 28) return;
  std::uint32_t magic = std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 |
                        std::uint32_t{bytes[1]} << 8 | bytes[0];
  const bool swapped = magic != kMagic;
  const Words words(bytes, size, swapped);
  std::uint32_t count = 0, messages = 0, translations = 0;
  if (!words.read(0, magic) || magic != kMagic || !words.read(8, count) ||
      !words.read(12, messages) || !words.read(16, translations))
    return;
  if (count > size / 16) return;  // two 8-byte entries each: more than the bytes can hold
  std::unordered_map<std::string_view, const char*> found;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view message, translation;
    if (!words.string(messages + std::size_t{i} * 8, message) ||
        !words.string(translations + std::size_t{i} * 8, translation))
      return;
    // The entry of the empty message is the catalog's header, not a translation.
    if (!message.empty() && !translation.empty()) found.emplace(message, translation.data());
  }
  translations_ = std::move(found);
}

const char* MessageCatalog::find(std::string_view message) const {
  const auto at = translations_.find(message);
  return at == translations_.end() ? nullptr : at->second;
}

std::string_view catalogLanguage(std::string_view locale,
                                 std::initializer_list<std::string_view> available) {
  // language[_territory][.codeset][@modifier]
  const std::size_t end = locale.find_first_of(".@");
  const std::string_view name = locale.substr(0, end);
  if (name.empty() || name == "C" || name == "POSIX") return {};
  const std::string_view language = name.substr(0, name.find('_'));
  for (std::string_view candidate : {name, language})
    for (std::string_view catalog : available)
      if (catalog == candidate) return catalog;
  return {};
}

}  // namespace plexidune::translation
