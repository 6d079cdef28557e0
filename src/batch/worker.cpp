// The worker's loop.
#include "batch/worker.h"

#include <signal.h>
#include <unistd.h>

#include "batch/frame.h"
#include "batch/save_record.h"
#include "batch/seams.h"
#include "platform/files/atomic_save.h"
#include "platform/files/signal_relay.h"

namespace plexidune::batch {

void runWorker(const RunJob& runJob, std::size_t jobs, JobOrder& order, std::uint32_t id,
               int commands, int frames, int saves, word::SaveWaits* waits) {
  endOnBrokenPipes();
  const Sink sink = [frames](bool error, const std::string& text) {
    sendFrame(frames, error ? kErr : kOut, text);
  };
  std::uint32_t index = 0;
  // A save is handed straight to the flusher, one record each; should the flusher be gone,
  // the save finishes here.
  if (saves >= 0 && waits)
    waits->finishLater = [&index, frames, saves](const word::HandedOverSave& save) {
      if (!sendSave(saves, saveRecord(index, save.temporary.native(), save.target.native()),
                    save.file >= 0 ? save.file : save.held))
        return false;
      sendFrame(frames, kHandedOver, save.temporary.native());
      return true;
    };
  const auto run = [&] {
    sendFrame(frames, kStarted, std::to_string(index));
    const RunEnd end = runJob(index, sink);
    if (seams.beforeClosing) seams.beforeClosing(index);
    sendFrame(frames, kSlides, std::to_string(end.slides));
    sendFrame(frames, end.converted ? kClosingOut : kClosingErr, end.closing);
  };
  while (const auto job = order.take(id)) {
    index = static_cast<std::uint32_t>(*job);
    run();
  }
  sendFrame(frames, kIdle, {});
  while (readAll(commands, reinterpret_cast<char*>(&index), sizeof index)) {
    if (index >= jobs) break;
    run();
  }
  _exit(0);
}

}  // namespace plexidune::batch
