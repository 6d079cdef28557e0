// What the conversion run needs of the program that hosts it: the window, or the
// command-line converter.
#pragma once

#include <string>

namespace plexidune::conversion {

class RunHost {
 public:
  virtual ~RunHost() = default;

  // Whether the separator markers are wanted (the window's check box is checked). Asked
  // anew for every marker.
  virtual bool markersWanted() = 0;
  // The width of the progress bar, in twips, read back from the control.
  virtual float progressWidth() = 0;
  virtual void setProgressWidth(float twips) = 0;
  // The closing message: a modal message box with an OK button only, captioned with the
  // application title; returns when the user has closed it.
  virtual void showMessage(const std::u16string& text) = 0;
  // Ends the program at once: no further event of the window runs. (The converter ends
  // one presentation's run here and goes on with the next.)
  virtual void endProgram() = 0;
};

}  // namespace plexidune::conversion
