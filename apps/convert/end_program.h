// The end of one run's program, for a host that runs several presentations in one process:
// the converter's workers, and the fuzz target of the whole conversion.
#pragma once

namespace plexidune::convert {

// What the end of the program would leave behind for the next run in the same process:
// nothing, as a new process would find it. A host that runs several presentations in one
// process calls it after each.
void endProgram();

}  // namespace plexidune::convert
