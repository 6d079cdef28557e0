// Filling a translated pattern's "%s" places, for messages whose words come around names.
#include "platform/translation/translated.h"

namespace plexidune::translation {

namespace {

template <typename Char>
std::basic_string<Char> fill(std::basic_string_view<Char> pattern,
                             std::initializer_list<std::basic_string_view<Char>> values) {
  std::basic_string<Char> out;
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == Char('%') && i + 1 < pattern.size()) {
      if (pattern[i + 1] == Char('%')) {
        out += Char('%');
        ++i;
        continue;
      }
      if (pattern[i + 1] == Char('s') && next != values.end()) {
        out += *next++;
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace

std::string filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
  return fill(pattern, values);
}

std::u16string filled(std::u16string_view pattern,
                      std::initializer_list<std::u16string_view> values) {
  return fill(pattern, values);
}

}  // namespace plexidune::translation
