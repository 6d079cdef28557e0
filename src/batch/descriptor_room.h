// How many descriptors the batch's processes have room for, and a table of descriptors
// grown once, early, instead of step by step.
#pragma once

#include <cstddef>

namespace plexidune::batch {

// The descriptors a process may hold, its soft limit raised to the hard one first (no part
// of the batch waits with select, whose sets end at 1024).
std::size_t descriptorLimit();

// The descriptors this process has open now.
std::size_t descriptorsOpen();

// The files a batch of saves opens while it is finished: a named temporary on each of the
// finishing threads, the folders and the system's figures one at a time.
inline constexpr std::size_t kFinishingFiles = 40;

// How many passed files the flusher may hold, with `open` descriptors of its own, within
// `limit`: at least one.
std::size_t heldFilesRoom(std::size_t limit, std::size_t open);

// How many workers the parent has room for within `limit`, with `open` descriptors of its
// own: each takes two (its command socket and its frame pipe), the flusher three, and a few
// are kept to spare. At least one, at most `wanted`.
std::size_t workersRoom(std::size_t limit, std::size_t open, std::size_t wanted);

// Makes this process's table of descriptors large enough for `count` of them (within its
// limit), so that it need not grow later: a copy of the open descriptor `any` numbered just
// below is made, and let go. The table never shrinks.
//
// Why: the table grows with the files passed to a process, and in a process with several
// threads every growth waits for the whole system to pass a quiet point (the old table may
// still be read on another thread): 20 to 40 milliseconds each on a loaded machine, more than
// a batch of a hundred decks takes. A process started with descriptor 255 open has a large
// table already; one started with only 0, 1 and 2 open (by Python, systemd, cron, a
// container) starts with the smallest. Grown while the process has a single thread, the
// table costs no wait.
void growDescriptorTable(int any, std::size_t count);

}  // namespace plexidune::batch
