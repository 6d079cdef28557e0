// Asking for a password on the controlling terminal, with its echo off for the answer. The
// workers of a batch take turns at the terminal.
#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "convert/passwords.h"

namespace plexidune::convert {

std::optional<std::string> askOnTerminal(const std::string& shown) {
  const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return std::nullopt;
  ::flock(tty, LOCK_EX);
  termios saved{};
  const bool canHide = ::tcgetattr(tty, &saved) == 0;
  if (canHide) {
    termios hidden = saved;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    hidden.c_lflag |= ECHONL;
    ::tcsetattr(tty, TCSAFLUSH, &hidden);
  }
  const std::string prompt = "\rPassword for " + shown + ": ";
  std::optional<std::string> answer;
  if (canHide && ::write(tty, prompt.data(), prompt.size()) >= 0) {
    std::string line;
    char c = 0;
    ssize_t got = 0;
    while ((got = ::read(tty, &c, 1)) == 1 && c != '\n') line.push_back(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) answer = std::move(line);
    line.assign(line.size(), '\0');
  }
  if (canHide) ::tcsetattr(tty, TCSAFLUSH, &saved);
  ::flock(tty, LOCK_UN);
  ::close(tty);
  return answer;
}

}  // namespace plexidune::convert
