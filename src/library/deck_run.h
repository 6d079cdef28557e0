// The run of one deck as a library's caller and the converter both make it: a fresh run
// value, the launch of the two applications and the walk the request asks for, with a host
// that stands in for the window. The classes CreateObject makes are the caller's to register.
#pragma once

#include <string>

#include "conversion/run.h"

namespace plexidune::library {

struct DeckRun {
  std::u16string presentation;  // the file the launch opens
  std::u16string document;      // where the document goes; empty: beside the presentation
  bool allText = false;         // the fuller walk
  bool markers = false;         // the separator markers (the window's check box)
  conversion::DocumentFormat format = {};  // what SaveAs is told to save
};

struct DeckRunEnd {
  conversion::RunOutcome outcome;
  // The closing message as the run showed it (lines separated by CR LF); empty if the run
  // ended without one.
  std::u16string message;
};

DeckRunEnd runDeck(const DeckRun& request);

}  // namespace plexidune::library
