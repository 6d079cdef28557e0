// Messages in the user's language. Each program asks for the user's language once, at its
// start; every message shown to the user then goes through one of the two functions below,
// by the language it is written in, and comes back translated where the catalogs have it,
// else as written. The catalogs are GNU gettext's (po/ in the sources): read by libintl on
// Linux, compiled into the program on Windows.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace plexidune::translation {

// The two catalogs, one for each language messages are written in.
// The converter's (and the run's, which both programs show): written in English, with a
// Chinese catalog.
inline constexpr char kEnglishWritten[] = "plexidune-convert";
// The window's own texts: written in Chinese, with an English catalog.
inline constexpr char kChineseWritten[] = "plexidune";

// Takes the user's language for messages from the environment (LC_ALL, LC_MESSAGES, LANG;
// on Windows, where these are not set, the user's display language) and finds the
// catalogs: in `catalogFolder` where given, else beside the program (../share/locale from
// the program's folder where it is installed, share/locale inside a build folder). Only the
// language of messages changes: numbers, character classes and the rest stay the C
// locale's, so nothing but the words of a message differs between languages.
void useUserLanguage(const std::string& catalogFolder = {});

// A message written in English, in the user's language: the one-token wrap for every
// message of the converter and the run, tr("...") or tr(u"..."). A printf pattern keeps its
// conversions in its translation (msgfmt --check makes sure), so the result may be handed to
// printf with the same arguments.
const char* tr(const char* message) __attribute__((format_arg(1)));
std::u16string tr(const char16_t* message);

// A text of the window, written in Chinese, in the user's language.
std::u16string windowTr(const char16_t* message);

// A translated pattern with each "%s" in it replaced by the next of `values`, in order (a
// translation keeps its pattern's "%s" in the same order), and "%%" by "%".
std::string filled(std::string_view pattern, std::initializer_list<std::string_view> values);
std::u16string filled(std::u16string_view pattern,
                      std::initializer_list<std::u16string_view> values);

}  // namespace plexidune::translation
