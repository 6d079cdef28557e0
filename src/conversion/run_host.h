// What the conversion run needs of the program that hosts it: the window, or the
// command-line converter.
#pragma once

#include <cstdint>
#include <string>

#include "conversion/document_format.h"

namespace plexidune::conversion {

class RunHost {
 public:
  virtual ~RunHost() = default;

  // The value of the check box Check1: 1 when checked. Read anew for every marker.
  virtual std::int16_t Check1Value() = 0;
  // The width of the progress bar Label1, in twips, read back from the control.
  virtual float Label1Width() = 0;
  virtual void SetLabel1Width(float twips) = 0;
  // A modal message box with an OK button only, captioned with the application title;
  // returns when the user has closed it.
  virtual void MsgBox(const std::u16string& text) = 0;
  // Ends the program at once: no further event of the window runs. (The converter ends
  // one file's run here and goes on with the next.)
  virtual void End() = 0;
  // The format the document is saved in; the window's is always the Word 97-2003 document.
  virtual DocumentFormat Format() { return {}; }
};

}  // namespace plexidune::conversion
