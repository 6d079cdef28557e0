// Gathering the run's passwords.
#include "convert/passwords.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

#include "convert/run_one.h"
#include "platform/automation/text.h"

namespace plexidune::convert {

using namespace plexidune::automation;

std::vector<std::string> splitPasswords(const std::string& text) {
  std::vector<std::string> passwords;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) passwords.push_back(std::move(line));
    start = end + 1;
  }
  return passwords;
}

GatheredPasswords gatherPasswords(const Options& options) {
  GatheredPasswords gathered;
  powerpoint::Passwords& p = gathered.passwords;
  bool given = false;
  for (const auto& file : options.passwordFiles) {
    given = true;
    std::string text;
    if (file == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
      std::ifstream in(toPath(pathUtf16(file)), std::ios::binary);
      if (!in) {
        gathered.fatal = shownName(file) + ": the file of passwords cannot be read";
        return gathered;
      }
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const auto& password : splitPasswords(text)) p.candidates.push_back(utf16(password));
  }
  if (const char* variable = std::getenv(kPasswordVariable)) {
    given = true;
    if (*variable) p.candidates.push_back(utf16(variable));
  }
  if (!given && isatty(STDIN_FILENO) && isatty(STDERR_FILENO)) {
    p.ask = [](const std::u16string& fileName) -> std::optional<std::u16string> {
      auto answer = askOnTerminal(shownName(pathBytes(fileName)));
      if (!answer) return std::nullopt;
      return utf16(*answer);
    };
  }
  p.howToGiveOne =
      u"give its password in a file with --password-file FILE (- for standard input), or in "
      u"the environment variable " +
      utf16(kPasswordVariable);
  return gathered;
}

}  // namespace plexidune::convert
