// Module1, the window program's module: the variables its handlers and the run share, under
// the names the window's procedures give them. Most are the window's names for the parts of
// the one run it holds (the presentation asked for, the two applications, the walk's slide
// and shape, the document's name), so that the handlers read as the window's procedures do
// while the run stays one value, handed down to the launch and the walk. Only the wait's
// tick count is the window's alone.
#pragma once

#include <cstdint>
#include <string>

#include "conversion/run.h"
#include "platform/automation/object.h"

namespace plexidune {

class Module1 {
 public:
  Module1() = default;
  Module1(const Module1&) = delete;
  Module1& operator=(const Module1&) = delete;

  // The window's run, for the whole life of the window.
  conversion::Run run;

  // Full path of the last accepted presentation; empty at start.
  std::u16string& PresentationPath = run.presentation;
  // The word processor and the presentation program, obtained at Start, released by the run.
  automation::ObjectRef& WordApp = run.wordApp;
  automation::ObjectRef& PowerPointApp = run.powerPointApp;
  // The number of the slide being converted, counted from 1.
  std::int32_t& SlideIndex = run.slideIndex;
  // The shape visited by the current pass over a view.
  automation::ObjectRef& CurrentShape = run.currentShape;
  // Where the document is saved: the presentation walked, followed by ".Plexidune.doc".
  std::u16string& OutputPath = run.outputPath;
  // Ticks of Timer1 since Start was last pressed.
  std::int16_t WaitTicks = 0;
};

}  // namespace plexidune
