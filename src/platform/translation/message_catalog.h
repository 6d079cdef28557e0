// A compiled message catalog (GNU gettext's .mo file) read from bytes the program holds: on
// Windows the catalogs are compiled into the program, since there is no libintl to read the
// installed ones.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plexidune::translation {

class MessageCatalog {
 public:
  // An empty catalog when the bytes are not a whole catalog: every lookup then misses, so a
  // damaged catalog leaves the messages as written.
  MessageCatalog(const unsigned char* bytes, std::size_t size);

  bool empty() const { return translations_.empty(); }
  // The translation of `message`, NUL-terminated inside the catalog's bytes; null when the
  // catalog has none (or an empty one).
  const char* find(std::string_view message) const;

 private:
  std::unordered_map<std::string_view, const char*> translations_;
};

// Which catalog language a locale name ("zh_CN.UTF-8", "en_US", "en@quot", "C") takes, of the
// languages there are catalogs for: its language and country ("zh_CN") where there is one,
// else its language alone ("en"), as gettext picks; empty for C and POSIX and for a language
// without a catalog.
std::string_view catalogLanguage(std::string_view locale,
                                 std::initializer_list<std::string_view> available);

}  // namespace plexidune::translation
