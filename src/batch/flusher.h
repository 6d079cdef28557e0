// The flusher: the disk's work of a batch, in a process of its own so that neither the
// parent nor a worker waits on it. The workers hand it their saves, one record each (see
// save_record.h); it takes all that have come and finishes them together on a thread of its
// own (their files flushed side by side, then named, then their folders flushed once) while
// it takes the next, and tells the parent of each save it holds ('t'), and that it finished
// ('k') or failed ('z'). It holds no more passed files than its descriptors leave room for;
// the other records wait in the socket. A terminating signal drops the saves not yet begun
// (a save dropped leaves nothing: its unnamed file is let go, its temporary removed), lets
// the others finish, and ends the flusher by the same signal.
#pragma once

#include <cstddef>

namespace plexidune::batch {

// The flusher's life, in a process forked for it: the records come from `saves`, the
// answers go to `answers`; `expected` is how many saves the batch can hand it at most. It
// ends once no one can send a record any more and every save it took is finished.
[[noreturn]] void runFlusher(int saves, int answers, std::size_t expected);

}  // namespace plexidune::batch
