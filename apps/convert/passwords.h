// The passwords of a run for password-protected presentations: from the files and standard
// input --password-file names, from the environment, or asked on the terminal. They go to
// the presentation program when it is registered, and are never shown or logged.
#pragma once

#include <string>

#include "convert/options.h"
#include "office/powerpoint/passwords.h"

namespace plexidune::convert {

// The environment variable that may hold a password.
inline constexpr char kPasswordVariable[] = "PLEXIDUNE_PASSWORD";

struct GatheredPasswords {
  powerpoint::Passwords passwords;
  std::string fatal;  // not empty: a password file that cannot be read, and why
};

// Reads them all now, before any presentation; asks on the terminal only when no other
// source gives one and standard input is a terminal, and then only for a file that needs it.
GatheredPasswords gatherPasswords(const Options& options);

// Splits a list of passwords, one a line (a line's CR before its LF is not part of it).
std::vector<std::string> splitPasswords(const std::string& text);

// Asks for the password of `shown` on the terminal without echoing it; nothing when there is
// no terminal or the answer is empty. One implementation for each platform.
std::optional<std::string> askOnTerminal(const std::string& shown);

}  // namespace plexidune::convert
