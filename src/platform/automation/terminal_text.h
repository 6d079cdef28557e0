// Text bound for a terminal that came from outside: file names and what a deck holds. A
// terminal obeys the control characters in what it is sent (ESC[2J clears it, OSC 52 sets
// the clipboard, a carriage return or a newline lets a name overwrite or forge a line) and
// bidirectional controls reorder what it shows, so none of them reaches it raw.
#pragma once

#include <string>
#include <string_view>

namespace plexidune::automation {

// C0 controls, DEL, C1 controls, and the bidirectional embeddings, overrides and isolates.
bool isUnsafeOnTerminal(char32_t c);

// A file name (in the form pathUtf16 gives) as GNU's tools show one in their messages: as it
// is when it holds nothing unsafe (bytes that are not UTF-8 as \xNN, as readable() shows
// them); otherwise in the shell's own quoting, the safe runs in '...' and each unsafe
// character or stray byte as $'\NNN' (or $'\uXXXX'), so that pasting it into a shell
// gives the name back.
std::string quotedName(std::u16string_view name);

// A message or a trace line in UTF-8, with each unsafe character shown as \xNN (C0, DEL) or
// \u{XXXX} (the rest). Tabs pass, and newlines where `keepNewlines` says.
std::string escapedForTerminal(std::string_view utf8Text, bool keepNewlines);

}  // namespace plexidune::automation
