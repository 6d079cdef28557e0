// The flusher's process: its loop that takes the saves, and the thread that finishes them.
#include "batch/flusher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "batch/descriptor_room.h"
#include "batch/frame.h"
#include "batch/save_record.h"
#include "batch/seams.h"
#include "platform/files/atomic_save.h"
#include "platform/files/signal_relay.h"

namespace plexidune::batch {

[[noreturn]] void runFlusher(int saves, int answers, std::size_t expected) {
  // A parent gone (killed outright) makes its answers fail, not the flusher end: its end
  // comes as SIGTERM (see becomeChild), and drops the saves not yet begun, as any
  // terminating signal does, rather than leave their temporaries behind.
  ignoreBrokenPipes();
  // A terminating signal is noted, and the flusher ends by it once the saves in progress are
  // finished; blocked everywhere but in the wait for saves.
  sigset_t waiting;
  const sigset_t terminating = noteTerminatingSignals(waiting);

  std::mutex answering;  // both threads answer
  const auto finish = [&](const std::vector<std::string>& jobs,
                          const std::vector<word::HandedOverSave>& handed) {
    const auto results = word::finishSaves(handed);
    if (seams.finished) seams.finished(results.size());
    const std::lock_guard lock(answering);
    for (std::size_t i = 0; i < results.size(); ++i) {
      if (results[i])
        sendFrame(answers, kSaveFailed,
                  jobs[i] + '\0' + handed[i].target.native() + '\0' + results[i]->reason);
      else
        sendFrame(answers, kSaveDone, jobs[i]);
    }
  };
  // Each save held is numbered, for the parent to tell which ones a flusher that ended had
  // in hand.
  std::uint64_t lastNumber = 0;

  // Each save held here holds its unnamed file open: as many are taken as leave room for
  // the flusher's own files and those a batch of saves opens while it is finished, and the
  // workers' further records wait in the socket meanwhile. (A file passed to a process
  // without room for it is lost on the way.)
  const std::size_t mostHeld = heldFilesRoom(descriptorLimit(), descriptorsOpen() + 2);
  // The process's table of descriptors grows with the files passed to it, and once the
  // finishing thread is started every growth waits for the whole system to pass a quiet
  // point (the old table may still be read on another thread): 20 to 40 milliseconds each on
  // a loaded machine, more than a batch of a hundred decks takes. Grown here, while this
  // process has a single thread, to what the batch can need, it grows no more.
  growDescriptorTable(saves,
                      descriptorsOpen() + 2 + std::min(mostHeld, expected) + kFinishingFiles);

  // The saves taken and not yet begun, which the finishing thread takes all at once.
  struct Saves {
    std::vector<std::string> jobs;  // "number\0job" of each
    std::vector<word::HandedOverSave> saves;
  };
  std::mutex queueing;
  std::condition_variable queued;
  Saves pending;
  std::size_t held = 0;  // taken and not finished
  bool closing = false;
  // The thread says here that it finished a batch, for a loop that had to stop taking.
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) wake[0] = wake[1] = -1;
  // One batch is finished at a time, all the saves taken while the one before was being
  // finished, so that each flush of the disk serves as many as can share it. The thread
  // lives as long as the flusher and goes on to the next batch itself.
  std::jthread finisher;
  if (wake[0] >= 0) {
    try {
      finisher = std::jthread([&] {
        for (;;) {
          Saves batch;
          {
            std::unique_lock lock(queueing);
            queued.wait(lock, [&] { return !pending.saves.empty() || closing; });
            if (pending.saves.empty()) return;
            batch = std::exchange(pending, {});
          }
          finish(batch.jobs, batch.saves);
          {
            const std::lock_guard lock(queueing);
            held -= batch.saves.size();
          }
          (void)!::write(wake[1], "", 1);
        }
      });
    } catch (const std::system_error&) {
    }
  }
  // Without that thread, the loop finishes each batch as it comes.
  const bool alone = !finisher.joinable();

  // A save that will not be finished leaves nothing: its unnamed file is let go, its
  // temporary removed.
  const auto drop = [](const word::HandedOverSave& save) {
    if (save.file >= 0) {
      ::close(save.file);
      return;
    }
    ::unlink(save.temporary.c_str());
    if (save.held >= 0) ::close(save.held);
  };
  // A record's save: the passed file is the unnamed file itself, or a named temporary's,
  // held for its lock.
  const auto saveOf = [](const std::vector<std::string>& parts, int file) {
    word::HandedOverSave save{parts[1], parts[2]};
    (parts[1].empty() ? save.file : save.held) = file;
    return save;
  };
  // Takes the records there are now, as many as may be held, or all of them (`all`, which
  // drops them); false once no worker can send any more.
  const auto take = [&](bool all) {
    bool more = true;
    for (;;) {
      {
        const std::lock_guard lock(queueing);
        if (!all && held >= mostHeld) break;
      }
      ReceivedSave got = receiveSave(saves);
      if (got.state == ReceivedSave::State::Ended) more = false;
      if (got.state != ReceivedSave::State::Record) break;
      int file = got.file;
      const char* refused = got.refused;
      const std::vector<std::string> parts{got.job, got.temporary, got.target};
      std::string seamReason;
      if (!refused && seams.failSave) {
        std::size_t job = 0;
        std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), job);
        if (auto reason = seams.failSave(job)) refused = (seamReason = *reason).c_str();
      }
      if (!refused && all) refused = "the batch was stopped";
      if (refused) {
        if (all || !seamReason.empty()) {
          drop(saveOf(parts, file));
          file = -1;
        }
        if (file >= 0) ::close(file);
        const std::lock_guard lock(answering);
        sendFrame(answers, kSaveFailed,
                  std::string("0") + '\0' + parts[0] + '\0' +
                      (parts.size() == 3 ? parts[2] : std::string{}) + '\0' + refused);
        if (seams.answered) seams.answered();
        continue;
      }
      struct stat identity {};
      if (file >= 0 ? ::fstat(file, &identity) : ::lstat(parts[1].c_str(), &identity)) {
      }
      const word::HandedOverSave save = saveOf(parts, file);
      const std::string key = std::to_string(++lastNumber) + '\0' + parts[0];
      {
        const std::lock_guard lock(answering);
        sendFrame(answers, kSaveTaken,
                  key + '\0' + parts[2] + '\0' + parts[1] + '\0' + std::to_string(identity.st_dev) +
                      '\0' + std::to_string(identity.st_ino));
      }
      const std::lock_guard lock(queueing);
      pending.jobs.push_back(key);
      pending.saves.push_back(save);
      ++held;
    }
    queued.notify_one();
    return more;
  };
  // The saves begun are finished; those not begun are dropped when a signal ends the
  // flusher, and finished too when the workers are done.
  const auto end = [&](int signal) {
    if (signal != 0) {
      take(true);
      const std::lock_guard lock(queueing);
      const std::lock_guard answer(answering);
      for (std::size_t i = 0; i < pending.saves.size(); ++i) {
        drop(pending.saves[i]);
        sendFrame(answers, kSaveFailed,
                  pending.jobs[i] + '\0' + pending.saves[i].target.native() + '\0' +
                      "the batch was stopped");
      }
      held -= pending.saves.size();
      pending = {};
    }
    // A thread with a batch in hand finishes it; an idle one ends with the process, which
    // waiting for it to wake up to its end would only delay.
    bool idle;
    {
      const std::lock_guard lock(queueing);
      idle = held == 0;
      closing = true;
    }
    if (!alone && !idle) {
      queued.notify_one();
      finisher.join();
    }
    if (signal == 0) _exit(0);
    endBySignal(signal, terminating);
  };
  bool open = true;
  for (;;) {
    if (alone && !pending.saves.empty()) {
      finish(pending.jobs, pending.saves);
      held = 0;
      pending = {};
    }
    if (!open) end(0);
    bool room;
    {
      const std::lock_guard lock(queueing);
      room = held < mostHeld;
    }
    pollfd fds[2] = {{room ? saves : -1, POLLIN, 0}, {wake[0], POLLIN, 0}};
    const int ready = ::ppoll(fds, 2, nullptr, &waiting);
    if (const int noted = notedTerminatingSignal()) end(noted);
    if (ready < 0) continue;
    if (fds[1].revents & POLLIN) {
      char drained[64];
      while (::read(wake[0], drained, sizeof drained) > 0) {
      }
    }
    if (room && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) open = take(false);
  }
}

}  // namespace plexidune::batch
