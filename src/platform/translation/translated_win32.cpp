// Messages in the user's language on Windows, from the catalogs compiled into the program
// (embedded_catalogs.cpp, made by the build from the same .po files as the installed .mo
// catalogs of Linux): Windows has no libintl, and a program that carries its catalogs needs
// no DLL beside it and no folder of catalogs to be found.
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/automation/text.h"
#include "platform/translation/embedded_catalogs.h"
#include "platform/translation/message_catalog.h"
#include "platform/translation/translated.h"

namespace plexidune::translation {

namespace {

// The catalogs of the user's language, once it is chosen.
std::optional<MessageCatalog> englishWritten, chineseWritten;

// A POSIX locale name from the environment, as a shell (MSYS, Cygwin) or Wine sets it; else
// the language Windows shows its own texts in.
std::string userLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  const LANGID language = GetUserDefaultUILanguage();
  switch (PRIMARYLANGID(language)) {
    case LANG_CHINESE:
      return SUBLANGID(language) == SUBLANG_CHINESE_SIMPLIFIED ||
                     SUBLANGID(language) == SUBLANG_CHINESE_SINGAPORE
                 ? "zh_CN"
                 : "zh_TW";
    case LANG_ENGLISH:
      return "en";
    default:
      return "C";
  }
}

std::optional<MessageCatalog> catalogFor(std::string_view domain, const std::string& locale) {
  for (std::size_t i = 0; i < kEmbeddedCatalogCount; ++i) {
    const EmbeddedCatalog& c = kEmbeddedCatalogs[i];
    if (domain == c.domain && !catalogLanguage(locale, {c.language}).empty())
      return MessageCatalog(c.bytes, c.size);
  }
  return std::nullopt;
}

const char* lookUp(const std::optional<MessageCatalog>& catalog, const char* message) {
  const char* shown = catalog ? catalog->find(message) : nullptr;
  return shown ? shown : message;
}

std::u16string lookUp(const std::optional<MessageCatalog>& catalog, const char16_t* message) {
  if (!catalog) return message;
  const char* shown = catalog->find(automation::utf8(message));
  return shown ? automation::utf16(shown) : std::u16string(message);
}

}  // namespace

void useUserLanguage(const std::string&) {
  const std::string locale = userLocale();
  englishWritten = catalogFor(kEnglishWritten, locale);
  chineseWritten = catalogFor(kChineseWritten, locale);
}

const char* tr(const char* message) { return lookUp(englishWritten, message); }
std::u16string tr(const char16_t* message) { return lookUp(englishWritten, message); }
std::u16string windowTr(const char16_t* message) { return lookUp(chineseWritten, message); }

}  // namespace plexidune::translation
