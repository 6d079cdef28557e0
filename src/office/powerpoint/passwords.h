// What the program that hosts the presentation program gives it for password-protected
// presentations: the passwords to try and how its user gives one. The host hands them over
// when it registers the program; nothing here reaches up into the host.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plexidune::powerpoint {

struct Passwords {
  // Tried in turn on each protected presentation, after the password PowerPoint gives a
  // presentation protected only against changes.
  std::vector<std::u16string> candidates;
  // Asked when none of them opens the presentation in `fileName`; a password the answer
  // gives is kept for the presentations opened after it. Empty: nobody to ask.
  std::function<std::optional<std::u16string>(const std::u16string& fileName)> ask;
  // How the host's user gives a password, said when none opens a presentation ("give its
  // password with ..."); empty: the refusal says only that the file is password-protected.
  std::u16string howToGiveOne;
};

}  // namespace plexidune::powerpoint
