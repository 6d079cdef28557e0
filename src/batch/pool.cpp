// The pool's parent: it starts the workers and the flusher, reads their frames, and shows
// each job's end once its document is on the disk.
#include "batch/pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "batch/descriptor.h"
#include "batch/descriptor_room.h"
#include "batch/flusher.h"
#include "batch/frame.h"
#include "batch/job_order.h"
#include "platform/files/signal_relay.h"
#include "platform/files/atomic_save.h"

namespace plexidune::batch {

namespace fs = std::filesystem;

namespace {

std::string describeStatus(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = strsignal(sig);
    return "the conversion stopped with signal " + std::to_string(sig) + " (" +
           (name ? name : "unknown") + ")";
  }
  return "the conversion stopped with exit status " + std::to_string(WEXITSTATUS(status));
}

const char kFlusherEnded[] = "the process that finishes the saves ended";

// What the parent knows of one job.
struct Progress {
  bool started = false;  // begun by a worker, or refused without one
  bool finished = false;
  bool converted = false;
  bool passedOver = false;  // not run by the batch's wish: its closing says so
  std::deque<std::pair<bool, std::string>> texts;  // (error, text) not yet shown
  std::string closing;
  // A save of the job's that failed, in the words its own run would have used. It decides
  // the job's end whenever it came: a closing that came after it does not change it.
  std::optional<std::string> saveFailure;
  std::vector<std::string> handedOver;  // temporaries of the saves handed to the flusher
                                        // ("" for an unnamed file)
  std::size_t savesDone = 0;            // of them, finished or failed
  bool again = false;       // run again, its save lost: its texts are those of the first run
  bool lostSave = false;    // a save of its run in progress was lost with the flusher
  std::int32_t slides = 0;  // as its run's last word said
  std::chrono::steady_clock::time_point startedAt;  // when its (last) run began
  double seconds = 0;                               // from then to its closing
};

// The jobs to run, the largest presentations first (the messages still come in the order of
// the names). Refused jobs are finished at once.
std::vector<std::size_t> runOrder(const PoolSetup& setup, std::vector<Progress>& jobs) {
  std::vector<std::size_t> order;
  std::vector<std::uintmax_t> sizes(setup.jobs.size(), 0);
  for (std::size_t i = 0; i < setup.jobs.size(); ++i) {
    const PoolJob& job = setup.jobs[i];
    if (!job.passedOver.empty()) {
      jobs[i].started = jobs[i].finished = jobs[i].passedOver = true;
      jobs[i].closing = job.passedOver;
      continue;
    }
    if (!job.refusal.empty()) {
      jobs[i].started = jobs[i].finished = true;
      jobs[i].closing = setup.failure(i, job.refusal);
      continue;
    }
    order.push_back(i);
    std::error_code ec;
    sizes[i] = fs::file_size(job.presentation, ec);
    if (ec) sizes[i] = 0;
  }
  return largestFirst(order, sizes);
}

struct Worker {
  pid_t pid = -1;
  std::uint32_t id = 0;          // its number in the claims of the shared order
  Descriptor commands;           // the parent's end of the command socket
  Descriptor frames;             // the parent's end of the frame pipe
  long job = -1;                 // the job it has begun and not finished, or -1
  bool idle = false;             // it has taken all it could from the shared order
  std::deque<std::size_t> sent;  // jobs sent through the command socket, not yet begun
  FrameReader reader;            // what it sent
  bool overTime = false;         // killed for taking longer than the batch's time limit
  // Since when it has been free: started, or its last job ended, or a job sent to it.
  std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
};

// A save the flusher told the parent it holds: its job, where it goes, its temporary ("" for
// an unnamed file) and the file's identity.
struct HeldSave {
  std::size_t job;
  std::string target, temporary;
  std::uint64_t device, inode;
};

class Pool {
 public:
  Pool(const PoolSetup& setup, Shown& shown)
      : setup_(setup), shown_to_(shown), jobs_(setup.jobs.size()), order_(runOrder(setup, jobs_)) {
    // One worker for each place: each takes its next job the moment it is free, and waits
    // for no disk (the flusher finishes its saves).
    // And no more than the descriptors allow.
    maxWorkers_ = workersRoom(descriptorLimit(), descriptorsOpen(),
                              std::min<std::size_t>(setup.workers, order_.size()));
    started_.assign(setup.jobs.size(), false);
    // Without memory to share, the parent hands every job out itself.
    if (!order_.shared())
      for (std::size_t k = 0; k < order_.size(); ++k) toSend_.push_back(order_.job(k));
    orderTaken_ = !order_.shared() || order_.size() == 0;
  }

  void run() {
    // A folder made for the documents is there to stay only once its own folder is flushed.
    for (const auto& made : setup_.newFolders) newFolderParents_.insert(made.parent_path());
    const PassSignalsOn passOn;
    passOn_ = &passOn;
    foldersMade_ = newFolderParents_.empty();
    startFlusher();

    const std::size_t n = jobs_.size();
    while (shown_ < n) {
      assign();
      // The folders the batch made are there to stay once their own folders are flushed; no
      // document in them is reported before. Flushed here, once the workers are started:
      // the parent's frames can wait, the workers take their jobs themselves.
      makeFoldersStay();
      show();
      if (shown_ >= n) break;
      // A job to run again, found by show, goes to a worker before the next wait.
      if (std::exchange(runAgainQueued_, false)) continue;
      wait();
    }
    for (Worker& w : workers_) {
      dismiss(w);
      w.frames.reset();
    }
    // No worker is left to hand the flusher a save: it ends once it has finished them all,
    // while the workers end.
    if (flusher_ > 0) {
      savesForFlusher_.reset();
      flushAnswers_.reset();
    }
    for (Worker& w : workers_) reap(w.pid);
    if (flusher_ > 0) {
      reap(flusher_);
      rememberFlusher(0);
    }
    closeFlusherSocket();
  }

 private:
  static int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    forgetWorker(pid);
    return status;
  }

  // The records of the saves go through a socket that keeps them apart, so that many
  // workers can send on it at once.
  //
  // The parent keeps the flusher's end of the socket too: should the flusher die, the saves
  // it had not yet taken wait there for the next one.
  void startFlusher() {
    if (!flusherSaves_) {
      auto [receiving, sending] = makeSocketPair(SOCK_SEQPACKET);
      if (!receiving) return;
      flusherSaves_ = std::move(receiving);
      savesForFlusher_ = std::move(sending);
    }
    auto [answers, answering] = makePipe();
    if (!answers) {
      closeFlusherSocket();
      return;
    }
    std::fflush(nullptr);
    const pid_t parentPid = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      becomeChild(*passOn_, parentPid);
      savesForFlusher_.reset();
      answers.reset();
      for (Worker& w : workers_) {
        w.commands.reset();
        w.frames.reset();
      }
      runFlusher(flusherSaves_.get(), answering.get(), order_.size());
    }
    answering.reset();
    if (pid < 0) {
      closeFlusherSocket();
      return;
    }
    rememberFlusher(pid);
    flusher_ = pid;
    flushAnswers_ = std::move(answers);
    flusherFrames_ = FrameReader();
  }

  // No flusher will take a save any more: a worker still running finishes its saves itself.
  void closeFlusherSocket() {
    savesForFlusher_.reset();
    flusherSaves_.reset();
  }

  // Whether jobs remain for workers to take or to be sent.
  bool jobsLeft() const { return !toSend_.empty() || !orderTaken_; }

  void assign() {
    // A worker for each place while there are jobs to take.
    while (workers_.size() < maxWorkers_ && jobsLeft())
      if (!spawn()) break;
    if (workers_.empty() && jobsLeft()) {
      noWorkers();
      return;
    }
    // The jobs the parent hands out itself go to workers that have taken all they could.
    for (Worker& w : workers_) {
      if (toSend_.empty()) break;
      if (!w.idle || !w.commands || w.job >= 0 || !w.sent.empty()) continue;
      const auto index = static_cast<std::uint32_t>(toSend_.front());
      if (::send(w.commands.get(), &index, sizeof index, MSG_NOSIGNAL) !=
          static_cast<ssize_t>(sizeof index))
        continue;  // the worker is gone; its end is read from its frame pipe
      w.sent.push_back(toSend_.front());
      toSend_.pop_front();
      w.since = std::chrono::steady_clock::now();
    }
    // With no job left to start, an idle worker ends now rather than with the batch: its end
    // then costs the batch no time. (A job whose worker ends before beginning it is given to
    // another, or to a new one.)
    if (!jobsLeft()) {
      for (Worker& w : workers_)
        if (w.idle && w.job < 0 && w.sent.empty()) dismiss(w);
      // And the flusher ends once the workers that have its socket have handed their last
      // saves over and ended, rather than when the batch is shown. (A worker started after
      // this finishes its saves itself.)
      savesForFlusher_.reset();
    }
  }

  // No worker process can be started, and none is left: the jobs not begun fail.
  void noWorkers() {
    const std::string why =
        std::string("no process could be started for the conversion: ") + std::strerror(errno);
    const auto fail = [&](std::size_t job) {
      if (started_[job] || jobs_[job].finished) return;
      jobs_[job].started = jobs_[job].finished = true;
      jobs_[job].closing = setup_.failure(job, why);
    };
    for (std::size_t k = 0; k < order_.size(); ++k) fail(order_.job(k));
    for (std::size_t job : toSend_) fail(job);
    toSend_.clear();
    orderTaken_ = true;
  }

  // Ends a worker: its command socket closes, and its end is read from its frame pipe.
  static void dismiss(Worker& w) { w.commands.reset(); }

  // Commands go through a socket, so that a worker that is gone makes the send fail
  // (MSG_NOSIGNAL) instead of ending the parent with SIGPIPE.
  Worker* spawn() {
    auto [commands, workerCommands] = makeSocketPair(SOCK_STREAM);
    if (!commands) return nullptr;
    auto [frames, workerFrames] = makePipe();
    if (!frames) return nullptr;
    const std::uint32_t id = ++lastId_;
    std::fflush(nullptr);  // nothing buffered here may be written twice
    const pid_t parentPid = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      becomeChild(*passOn_, parentPid);
      commands.reset();
      frames.reset();
      // Another worker's pipes held here would keep it from ever seeing their end.
      for (Worker& other : workers_) {
        other.commands.reset();
        other.frames.reset();
      }
      flushAnswers_.reset();
      flusherSaves_.reset();
      runWorker(setup_.run, setup_.jobs.size(), order_, id, workerCommands.get(),
                workerFrames.get(), savesForFlusher_ ? savesForFlusher_.get() : -1,
                setup_.saveWaits);
    }
    if (pid < 0) return nullptr;
    rememberWorker(pid);
    Worker w;
    w.pid = pid;
    w.id = id;
    w.commands = std::move(commands);
    w.frames = std::move(frames);
    workers_.push_back(std::move(w));
    return &workers_.back();
  }

  // Takes the complete frames out of what a worker sent.
  void parse(Worker& w) {
    while (auto frame = w.reader.next()) {
      const char kind = frame->kind;
      std::string payload = std::move(frame->payload);
      if (kind == kStarted) {
        std::size_t job = jobs_.size();
        std::from_chars(payload.data(), payload.data() + payload.size(), job);
        if (job >= jobs_.size() || started_[job]) continue;  // never sent by a worker of ours
        w.job = static_cast<long>(job);
        started_[job] = true;
        jobs_[job].started = true;
        jobs_[job].startedAt = std::chrono::steady_clock::now();
        std::erase(w.sent, job);
        continue;
      }
      if (kind == kIdle) {
        w.idle = true;
        orderTaken_ = true;  // it found every job of the shared order taken
        continue;
      }
      if (w.job < 0) continue;  // nothing else is expected of a worker between jobs
      Progress& p = jobs_[static_cast<std::size_t>(w.job)];
      switch (kind) {
        case kOut:
        case kErr:
          if (!p.again) p.texts.emplace_back(kind == kErr, std::move(payload));
          break;
        case kHandedOver:
          p.handedOver.push_back(std::move(payload));
          break;
        case kSlides:
          std::from_chars(payload.data(), payload.data() + payload.size(), p.slides);
          break;
        case kClosingOut:
        case kClosingErr:
          p.seconds =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - p.startedAt).count();
          p.converted = kind == kClosingOut;
          p.closing = std::move(payload);
          p.finished = true;
          w.job = -1;
          w.since = std::chrono::steady_clock::now();
          if (p.lostSave) {
            const std::size_t job = static_cast<std::size_t>(&p - jobs_.data());
            if (!runAgain(job)) {
              saveFailed(job, setup_.jobs[job].document.string(), kFlusherEnded);
              ++p.savesDone;
            }
          }
          break;
        default:
          break;
      }
    }
  }

  // A worker that ended: the job it had begun failed with it. A job it had taken or been
  // sent and not begun is not the deck's fault: another worker takes it, once.
  void bury(std::size_t k) {
    Worker& w = workers_[k];
    w.commands.reset();
    w.frames.reset();
    const int status = reap(w.pid);
    const auto fail = [&](std::size_t job) {
      Progress& p = jobs_[job];
      p.started = p.finished = true;
      p.converted = false;
      p.closing = setup_.failure(job, describeStatus(status));
    };
    std::vector<std::size_t> notBegun(w.sent.begin(), w.sent.end());
    for (std::size_t position = 0; position < order_.size(); ++position)
      if (order_.claimant(position) == w.id && !started_[order_.job(position)])
        notBegun.push_back(order_.job(position));
    for (std::size_t job : notBegun) {
      if (started_[job]) continue;
      if (retried_.insert(job).second) {
        toSend_.push_back(job);
      } else {
        started_[job] = true;
        fail(job);
      }
    }
    if (w.job >= 0) {
      const std::size_t job = static_cast<std::size_t>(w.job);
      fail(job);
      if (w.overTime)
        jobs_[job].closing =
            setup_.failure(job, "the conversion took longer than " +
                                    std::to_string(setup_.timeout.count()) + " s and was stopped");
    }
    workers_.erase(workers_.begin() + static_cast<std::ptrdiff_t>(k));
  }

  void wait() {
    std::vector<pollfd> fds;
    for (const Worker& w : workers_) fds.push_back({w.frames.get(), POLLIN, 0});
    if (flusher_ > 0) fds.push_back({flushAnswers_.get(), POLLIN, 0});
    if (fds.empty()) return;
    if (::poll(fds.data(), fds.size(), untilNearestDeadline()) < 0) return;  // EINTR: look again
    killOverTime();
    if (flusher_ > 0 && (fds.back().revents & (POLLIN | POLLHUP | POLLERR))) {
      hearFlusher();
      fds.pop_back();
    }
    std::vector<std::size_t> ended;
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (k >= workers_.size()) break;
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = workers_[k];
      char buffer[65536];
      const ssize_t n = ::read(w.frames.get(), buffer, sizeof buffer);
      if (n > 0) {
        w.reader.append(buffer, static_cast<std::size_t>(n));
        parse(w);
        // A frame no worker of ours sends: the worker is ended, as one that crashed.
        if (w.reader.damaged()) ::kill(w.pid, SIGKILL);
      } else if (n == 0 || errno != EINTR) {
        ended.push_back(k);
      }
    }
    for (auto k = ended.rbegin(); k != ended.rend(); ++k) bury(*k);
  }

  // Where a worker's time limit runs from: the start of its job's run, or, while it takes
  // its next job (which should be at once), the moment it became free. A worker that has
  // taken all it could and waits for the parent has none.
  std::optional<std::chrono::steady_clock::time_point> limitFrom(const Worker& w) const {
    if (setup_.timeout.count() <= 0 || w.overTime) return std::nullopt;
    if (w.job >= 0) return jobs_[static_cast<std::size_t>(w.job)].startedAt;
    if (!w.idle || !w.sent.empty()) return w.since;
    return std::nullopt;
  }

  // The wait for frames ends at the nearest deadline (-1: none).
  int untilNearestDeadline() const {
    const auto now = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::duration> nearest;
    for (const Worker& w : workers_)
      if (const auto from = limitFrom(w)) {
        const auto left = *from + setup_.timeout - now;
        if (!nearest || left < *nearest) nearest = left;
      }
    if (!nearest) return -1;
    if (*nearest <= std::chrono::steady_clock::duration::zero()) return 0;
    // Rounded up, so that the wait never ends just before the deadline.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*nearest).count();
    return static_cast<int>(std::min<long long>(ms, 24LL * 3600 * 1000));
  }

  // A worker past its deadline (busy, stuck or stopped: SIGKILL ends a stopped process too)
  // is killed; its end, read from its frame pipe, fails the job it had begun and no other.
  void killOverTime() {
    const auto now = std::chrono::steady_clock::now();
    for (Worker& w : workers_)
      if (const auto from = limitFrom(w); from && now - *from >= setup_.timeout) {
        w.overTime = true;
        ::kill(w.pid, SIGKILL);
      }
  }

  void hearFlusher() {
    char buffer[4096];
    const ssize_t n = ::read(flushAnswers_.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
      flusherEnded();
      return;
    }
    flusherFrames_.append(buffer, static_cast<std::size_t>(n));
    while (const auto frame = flusherFrames_.next()) {
      const auto parts = fields(frame->payload);
      if (parts.size() < 2) continue;
      std::uint64_t number = 0;
      std::size_t job = jobs_.size();
      std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), number);
      std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), job);
      if (job >= jobs_.size()) continue;
      if (frame->kind == kSaveTaken) {
        if (parts.size() != 6) continue;
        HeldSave held{job, parts[2], parts[3], 0, 0};
        std::from_chars(parts[4].data(), parts[4].data() + parts[4].size(), held.device);
        std::from_chars(parts[5].data(), parts[5].data() + parts[5].size(), held.inode);
        held_[number] = std::move(held);
        continue;
      }
      if (held_.erase(number) > 0) tookAny_ = true;
      ++jobs_[job].savesDone;
      if (frame->kind == kSaveFailed && parts.size() == 4) saveFailed(job, parts[2], parts[3]);
    }
  }

  // The flusher ended, after its last answer or before. The saves it held and had not
  // answered are looked for on the disk: a document there that is the save's own file was
  // finished (it is made durable here, and the job converted); any other save is lost, and
  // what is left of it goes. While saves can still come, or wait in the socket, a new
  // flusher takes them.
  void flusherEnded() {
    flushAnswers_.reset();
    const int status = reap(flusher_);
    rememberFlusher(0);
    flusher_ = -1;
    const bool tookAny = tookAny_ || !held_.empty();
    for (const auto& [number, save] : held_) {
      struct stat there {};
      const bool finished = ::lstat(save.target.c_str(), &there) == 0 && S_ISREG(there.st_mode) &&
                            there.st_dev == save.device && there.st_ino == save.inode;
      if (finished) {
        if (const Descriptor file(::open(save.target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
            file)
          ::fsync(file.get());
        word::flushFolder(fs::path(save.target).parent_path());
      } else {
        removeNamesOf(save);
        if (!jobs_[save.job].finished) {
          jobs_[save.job].lostSave = true;  // decided when its run ends
          continue;
        }
        if (runAgain(save.job)) continue;
        saveFailed(save.job, save.target, kFlusherEnded);
      }
      ++jobs_[save.job].savesDone;
    }
    held_.clear();
    tookAny_ = false;
    // Saves handed over and not answered may be waiting in the socket. A flusher that died
    // without taking any is followed by another only twice in a row: one that cannot even
    // begin is not started for ever.
    bool waiting = false;
    for (const Progress& p : jobs_) waiting = waiting || p.savesDone < p.handedOver.size();
    fruitlessEnds_ = tookAny ? 0 : fruitlessEnds_ + 1;
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ended && (tookAny || waiting) && fruitlessEnds_ <= 2 && flusherSaves_) startFlusher();
    if (flusher_ < 0) closeFlusherSocket();
  }

  // What a dead flusher left of a save it did not finish: its temporary, or the name it was
  // giving an unnamed file on the way to the document's (found among the folder's
  // temporaries by the file's identity).
  static void removeNamesOf(const HeldSave& save) {
    const auto same = [&](const struct stat& info) {
      return S_ISREG(info.st_mode) && info.st_dev == save.device && info.st_ino == save.inode;
    };
    struct stat info {};
    if (!save.temporary.empty()) {
      if (::lstat(save.temporary.c_str(), &info) == 0 && same(info))
        ::unlink(save.temporary.c_str());
      return;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(save.target).parent_path(), ec)) {
      const std::string name = entry.path().filename();
      if (name.rfind(".~", 0) == 0 && name.ends_with(".tmp") &&
          ::lstat(entry.path().c_str(), &info) == 0 && same(info))
        ::unlink(entry.path().c_str());
    }
  }

  // A job whose document was lost with the flusher is run again, once, by a worker that
  // is free (or a new one): its run starts over, and its texts, shown or kept already, are
  // not shown twice.
  bool runAgain(std::size_t job) {
    Progress& p = jobs_[job];
    p.lostSave = false;
    if (p.saveFailure || !resaved_.insert(job).second) return false;
    p.finished = p.converted = false;
    p.closing.clear();
    p.handedOver.clear();
    p.savesDone = 0;
    p.again = true;
    started_[job] = false;
    toSend_.push_back(job);
    runAgainQueued_ = true;
    return true;
  }

  void makeFoldersStay() {
    if (foldersMade_) return;
    for (const auto& folder : newFolderParents_) word::flushFolder(folder);
    foldersMade_ = true;
  }

  // A save the flusher could not finish: the job did not convert after all, in the words
  // its own run would have used.
  void saveFailed(std::size_t job, const std::string& target, const std::string& reason) {
    Progress& p = jobs_[job];
    if (p.saveFailure) return;  // the first failure says why
    p.saveFailure = setup_.failure(
        job, "The document was not saved: Word cannot save \"" + target + "\": " + reason + ".");
  }

  // Shows what may be shown: the texts of the first unfinished job as they come, and each
  // finished job's closing once its document is on the disk.
  void show() {
    while (shown_ < jobs_.size() && jobs_[shown_].started) {
      Progress& p = jobs_[shown_];
      if (!begun_) {
        shown_to_.begin(shown_);
        begun_ = true;
      }
      for (auto& [error, text] : p.texts) shown_to_.text(error, text);
      p.texts.clear();
      if (!p.finished) return;
      if (p.savesDone < p.handedOver.size()) {
        if (flusher_ > 0) return;  // its document is not on the disk yet
        // The flusher ended without a word of these saves (one that died had taken them
        // and not yet said so): what is left of them goes, and the job runs again, once.
        for (std::size_t k = p.savesDone; k < p.handedOver.size(); ++k)
          if (!p.handedOver[k].empty()) ::unlink(p.handedOver[k].c_str());
        if (runAgain(shown_)) return;
        saveFailed(shown_, setup_.jobs[shown_].document.string(), kFlusherEnded);
      }
      const bool converted = p.converted && !p.saveFailure;
      shown_to_.text(!converted && !p.passedOver, p.saveFailure ? *p.saveFailure : p.closing);
      shown_to_.end({converted, p.slides, p.seconds, p.passedOver});
      p = Progress{};
      ++shown_;
      begun_ = false;
    }
  }

  const PoolSetup& setup_;
  Shown& shown_to_;
  std::vector<Progress> jobs_;
  JobOrder order_;             // the jobs to run, which the workers take for themselves
  std::vector<bool> started_;  // by job: a worker has begun it
  std::vector<Worker> workers_;
  std::uint32_t lastId_ = 0;        // the number of the worker started last
  bool orderTaken_ = false;         // a worker has found every job of the order taken
  std::deque<std::size_t> toSend_;  // jobs for the parent to hand out (a worker ended first)
  std::set<std::size_t> retried_;
  std::set<std::size_t> resaved_;
  bool runAgainQueued_ = false;  // a job was queued to run again since the last assign  // jobs run
                                 // again since a flusher died with their saves
  std::size_t maxWorkers_ = 1;
  std::size_t shown_ = 0;  // the first job not wholly shown
  bool begun_ = false;     // the job at shown_ has been begun on the report
  pid_t flusher_ = -1;
  const PassSignalsOn* passOn_ = nullptr;
  std::set<fs::path> newFolderParents_;  // of the folders the batch made
  bool foldersMade_ = true;              // they are flushed
  Descriptor savesForFlusher_;           // the workers' end of the flusher's socket
  Descriptor flusherSaves_;              // the flusher's end, which the parent keeps too
  Descriptor flushAnswers_;
  FrameReader flusherFrames_;
  // The saves the flusher holds, by their numbers: what it took and has not answered.
  std::map<std::uint64_t, HeldSave> held_;
  bool tookAny_ = false;   // the flusher running now has answered for a save it held
  int fruitlessEnds_ = 0;  // flushers in a row that ended having held no save
};

}  // namespace

void runPool(const PoolSetup& setup, Shown& shown) { Pool(setup, shown).run(); }

}  // namespace plexidune::batch
