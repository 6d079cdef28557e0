// Messages in the user's language through libintl (part of the C library on Linux), over
// the catalogs installed under share/locale/<language>/LC_MESSAGES/.
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <system_error>

#include "platform/automation/text.h"
#include "platform/translation/translated.h"

namespace plexidune::translation {

namespace {

namespace fs = std::filesystem;

// The catalogs of an installed program lie in ../share/locale from its folder (/usr/bin and
// /usr/share/locale, under any prefix or DESTDIR); a build folder keeps them in share/locale
// beside the programs.
std::string catalogsBesideProgram() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path folder = program.parent_path();
  for (const fs::path& candidate : {folder.parent_path() / "share/locale", folder / "share/locale"})
    if (fs::is_directory(candidate, ec)) return candidate.string();
  return {};
}

}  // namespace

void useUserLanguage(const std::string& catalogFolder) {
  // LC_MESSAGES alone: the converter's numbers ("0.42 s") and the case rules of its names
  // stay as they are in every language.
  std::setlocale(LC_MESSAGES, "");
  const std::string folder = catalogFolder.empty() ? catalogsBesideProgram() : catalogFolder;
  for (const char* domain : {kEnglishWritten, kChineseWritten}) {
    if (!folder.empty()) bindtextdomain(domain, folder.c_str());
    // UTF-8 whatever LC_CTYPE says: the terminal, the file names and Qt all take UTF-8 here.
    bind_textdomain_codeset(domain, "UTF-8");
  }
}

const char* tr(const char* message) { return dgettext(kEnglishWritten, message); }

std::u16string tr(const char16_t* message) {
  const std::string written = automation::utf8(message);
  const char* shown = dgettext(kEnglishWritten, written.c_str());
  return shown == written.c_str() ? std::u16string(message) : automation::utf16(shown);
}

std::u16string windowTr(const char16_t* message) {
  const std::string written = automation::utf8(message);
  const char* shown = dgettext(kChineseWritten, written.c_str());
  return shown == written.c_str() ? std::u16string(message) : automation::utf16(shown);
}

}  // namespace plexidune::translation
