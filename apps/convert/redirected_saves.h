// An output folder for a word processor that cannot be told about one (the installed Word):
// its objects wrapped so that a document saved under the run's own name beside the
// presentation is handed to SaveAs under the name the batch gives it instead. The run and
// its trace stay those of a run that saves beside the presentation, as with Plexidune's
// own Word, which applies the same redirection itself.
#pragma once

#include "platform/automation/object.h"

namespace plexidune::convert {

// `application` with every object it hands out wrapped, and each SaveAs (or SaveAs2) whose
// file name word::saveLocation moves elsewhere called with the name it gives. An empty
// reference stays empty.
automation::ObjectRef redirectingSaves(automation::ObjectRef application);

}  // namespace plexidune::convert
