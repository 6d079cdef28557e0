// The jobs in worker processes. Each worker is forked from a parent that runs no
// presentation itself, takes one job at a time, and after each run clears what the run left
// (endProgram), so every run starts from the state a new process has. A run that crashes
// takes only its own worker, and with it its own deck: the parent reports that deck and
// starts another worker for the rest.
//
// There are --jobs workers, and a worker that is free takes the next job itself from an
// order they share, the largest decks first; the parent only hands out a job whose worker
// ended before beginning it. A worker sends its words back through a pipe in small frames;
// the parent shows them in the order of the names, streaming those of the first unfinished
// job and keeping the others until their turn. The waits for the disk are the flusher's:
// the workers hand it their written documents, and it makes them durable and names them
// while the next decks convert.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "convert/end_program.h"
#include "convert/jobs.h"
#include "convert/run_one.h"
#include "office/word/atomic_save.h"

namespace plexidune::convert {

namespace fs = std::filesystem;

namespace {

// A frame: one byte of kind, four of length (host order: both ends are this program), then
// the bytes. A job's frames end with its closing.
enum Kind : char {
  kStarted = 's',     // the worker has begun a job (its index)
  kOut = 'o',         // standard output text
  kErr = 'e',         // standard error text (the trace)
  kIdle = 'i',        // the worker found no job left to take for itself
  kHandedOver = 'h',  // the run handed a save to the flusher (its temporary, if named)
  kClosingOut = 'c',  // the closing message, converted
  kClosingErr = 'x',  // the closing message, failed
  kSaveDone = 'k',    // from the flusher: a job's save is finished (the job's index)
  kSaveFailed = 'z',  // from the flusher: a job's save failed (index, target and why)
};

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool readAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void sendFrame(int fd, Kind kind, const std::string& payload) {
  std::string frame(5, '\0');
  frame[0] = kind;
  const auto length = static_cast<std::uint32_t>(payload.size());
  std::memcpy(frame.data() + 1, &length, sizeof length);
  frame += payload;
  writeAll(fd, frame.data(), frame.size());
}

// A save's record, with its unnamed file (when it has one) passed along: the receiver gets
// a hold of the file of its own.
bool sendSave(int socket, const std::string& record, int file) {
  iovec part{const_cast<char*>(record.data()), record.size()};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (file >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* passed = CMSG_FIRSTHDR(&message);
    passed->cmsg_level = SOL_SOCKET;
    passed->cmsg_type = SCM_RIGHTS;
    passed->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(passed), &file, sizeof file);
  }
  ssize_t sent;
  while ((sent = ::sendmsg(socket, &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
  }
  return sent == static_cast<ssize_t>(record.size());
}

// The workers alive, for a terminating signal to pass on: each worker removes what it was
// saving before it ends, and the parent ends after them, by the same signal. Slots, not a
// growing list, because the signal handler reads them.
constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kWorkerSlots = 4096;
volatile sig_atomic_t workerSlots[kWorkerSlots];

void rememberWorker(pid_t pid) {
  for (auto& slot : workerSlots)
    if (slot == 0) {
      slot = pid;
      return;
    }
}

void forgetWorker(pid_t pid) {
  for (auto& slot : workerSlots)
    if (slot == pid) slot = 0;
}

// The flusher is told last, once no worker can hand it a save any more: it removes the
// temporaries of the saves it was handed and had not begun.
volatile sig_atomic_t flusherPid = 0;

extern "C" void passOnThenEnd(int signal) {
  for (const auto& slot : workerSlots)
    if (slot > 0) ::kill(static_cast<pid_t>(slot), signal);
  for (const auto& slot : workerSlots)
    if (slot > 0)
      while (::waitpid(static_cast<pid_t>(slot), nullptr, 0) < 0 && errno == EINTR) {
      }
  if (flusherPid > 0) {
    ::kill(static_cast<pid_t>(flusherPid), signal);
    while (::waitpid(static_cast<pid_t>(flusherPid), nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// While the pool runs, the terminating signals reach the workers first. A signal the
// program's caller set to be ignored stays ignored.
struct PassSignalsOn {
  struct sigaction previous[std::size(kTerminatingSignals)]{};
  PassSignalsOn() {
    for (std::size_t i = 0; i < std::size(kTerminatingSignals); ++i) {
      ::sigaction(kTerminatingSignals[i], nullptr, &previous[i]);
      if (previous[i].sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = passOnThenEnd;
      sigemptyset(&action.sa_mask);
      for (int other : kTerminatingSignals) sigaddset(&action.sa_mask, other);
      ::sigaction(kTerminatingSignals[i], &action, nullptr);
    }
  }
  ~PassSignalsOn() {
    for (std::size_t i = 0; i < std::size(kTerminatingSignals); ++i)
      ::sigaction(kTerminatingSignals[i], &previous[i], nullptr);
  }
};

// A process of the pool's starts from the program's own way with the terminating signals,
// not the parent's; and since a parent killed outright cannot pass a signal on, its end is
// the child's SIGTERM: an orphaned worker removes what it was saving rather than finish a
// batch nobody watches.
void becomeChild(const PassSignalsOn& parent, pid_t parentPid) {
  for (std::size_t i = 0; i < std::size(kTerminatingSignals); ++i)
    ::sigaction(kTerminatingSignals[i], &parent.previous[i], nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parentPid) ::raise(SIGTERM);
}

// The jobs in the order they are to start, shared by the pool's processes: a worker that is
// free takes the next one for itself, so that no job waits for the parent to hand it out.
// Taking a job writes the worker's number into the job's claim, which no other worker can
// then change: a job is never run twice, and should a worker end, its claims say which job
// it had taken.
class SharedOrder {
 public:
  explicit SharedOrder(std::vector<std::size_t> order) : order_(std::move(order)) {
    bytes_ = sizeof(std::atomic<std::uint32_t>) * (order_.size() + 1);
    void* at = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return;
    auto* words = static_cast<std::atomic<std::uint32_t>*>(at);
    for (std::size_t i = 0; i <= order_.size(); ++i) new (words + i) std::atomic<std::uint32_t>(0);
    next_ = words;
    claims_ = words + 1;
  }
  ~SharedOrder() {
    if (next_) ::munmap(next_, bytes_);
  }
  SharedOrder(const SharedOrder&) = delete;
  SharedOrder& operator=(const SharedOrder&) = delete;

  // Whether the workers can take their jobs themselves (the shared memory was to be had).
  bool shared() const { return next_ != nullptr; }
  std::size_t size() const { return order_.size(); }
  std::size_t job(std::size_t position) const { return order_[position]; }
  std::uint32_t claimant(std::size_t position) const {
    return claims_ ? claims_[position].load() : 0;
  }

  // The next job no one has taken, now worker `id`'s (from 1); none once all are taken.
  std::optional<std::size_t> take(std::uint32_t id) {
    if (!next_) return std::nullopt;
    for (std::uint32_t k = next_->load(); k < order_.size(); ++k) {
      std::uint32_t nobody = 0;
      if (!claims_[k].compare_exchange_strong(nobody, id)) continue;
      std::uint32_t seen = next_->load();
      while (seen < k + 1 && !next_->compare_exchange_weak(seen, k + 1)) {
      }
      return order_[k];
    }
    return std::nullopt;
  }

 private:
  std::vector<std::size_t> order_;
  std::size_t bytes_ = 0;
  std::atomic<std::uint32_t>* next_ = nullptr;
  std::atomic<std::uint32_t>* claims_ = nullptr;
};

// A worker's life: the jobs it takes for itself from the shared order, then those the parent
// sends it through the command socket (a job whose worker ended before beginning it), until
// that socket closes.
[[noreturn]] void workerLoop(const Batch& batch, const Options& options, SharedOrder& order,
                             std::uint32_t id, int commands, int frames, int saves) {
  signal(SIGPIPE, SIG_DFL);
  const MessageSink sink = [frames](bool error, const std::string& text) {
    sendFrame(frames, error ? kErr : kOut, text);
  };
  std::uint32_t index = 0;
  // A save is handed straight to the flusher, one record each; should the flusher be gone,
  // the save finishes here.
  if (saves >= 0)
    saveWaitsOfRuns().finishLater = [&index, frames, saves](const word::HandedOverSave& save) {
      const std::string record =
          std::to_string(index) + '\0' + save.temporary.native() + '\0' + save.target.native();
      if (!sendSave(saves, record, save.file)) return false;
      sendFrame(frames, kHandedOver, save.temporary.native());
      return true;
    };
  const auto run = [&] {
    sendFrame(frames, kStarted, std::to_string(index));
    const RunEnd end = runOne(batch.jobs[index], options, sink);
    endProgram();
    sendFrame(frames, end.converted ? kClosingOut : kClosingErr, end.closing);
  };
  while (const auto job = order.take(id)) {
    index = static_cast<std::uint32_t>(*job);
    run();
  }
  sendFrame(frames, kIdle, {});
  while (readAll(commands, reinterpret_cast<char*>(&index), sizeof index)) {
    if (index >= batch.jobs.size()) break;
    run();
  }
  _exit(0);
}

std::string describeStatus(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = strsignal(sig);
    return "the conversion stopped with signal " + std::to_string(sig) + " (" +
           (name ? name : "unknown") + ")";
  }
  return "the conversion stopped with exit status " + std::to_string(WEXITSTATUS(status));
}

// What the parent knows of one job.
struct Progress {
  bool started = false;  // begun by a worker, or refused without one
  bool finished = false;
  bool converted = false;
  std::deque<std::pair<bool, std::string>> texts;  // (error, text) not yet shown
  std::string closing;
  std::vector<std::string> handedOver;  // temporaries of the saves handed to the flusher
                                        // ("" for an unnamed file)
  std::size_t savesDone = 0;            // of them, finished or failed
};

// Splits "a\0b\0c" into its parts.
std::vector<std::string> fields(const std::string& payload) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t nul; (nul = payload.find('\0', from)) != std::string::npos; from = nul + 1)
    out.push_back(payload.substr(from, nul - from));
  out.push_back(payload.substr(from));
  return out;
}

// A terminating signal the flusher has received; it ends by it once the saves in progress
// are finished.
volatile sig_atomic_t flusherEnding = 0;

extern "C" void noteEnding(int signal) { flusherEnding = signal; }

// The disk's work, in a process of its own so that neither the parent nor a worker waits on
// it. The workers hand it their saves, one record each ("job, temporary, target", with the
// unnamed file); it takes all that have come and finishes them together on a thread of its
// own (their files flushed side by side, then named, then their folders flushed once) while
// it takes the next, and tells the parent each job's save finished ('k') or failed ('z'). A
// terminating signal removes the temporaries of the saves not yet begun, lets the others finish,
// and ends the flusher by the same signal.
[[noreturn]] void flusherLoop(int saves, int answers) {
  sigset_t terminating, waiting;
  sigemptyset(&terminating);
  for (int signal : kTerminatingSignals) {
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = noteEnding;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigaddset(&terminating, signal);
  }
  // Blocked everywhere but in the wait for saves, and so on every thread started here.
  ::sigprocmask(SIG_BLOCK, &terminating, &waiting);
  for (int signal : kTerminatingSignals) sigdelset(&waiting, signal);

  std::mutex answering;  // both threads answer
  const auto finish = [&](const std::vector<std::string>& jobs,
                          const std::vector<word::HandedOverSave>& handed) {
    const auto results = word::finishSaves(handed);
    const std::lock_guard lock(answering);
    for (std::size_t i = 0; i < results.size(); ++i) {
      if (results[i])
        sendFrame(answers, kSaveFailed,
                  jobs[i] + '\0' + handed[i].target.native() + '\0' + results[i]->reason);
      else
        sendFrame(answers, kSaveDone, jobs[i]);
    }
  };

  // Each save held here holds its unnamed file open: as many are taken as the files a
  // process may hold allow, and the workers' further records wait in the socket meanwhile.
  std::size_t mostHeld = 64;
  if (rlimit files{}; ::getrlimit(RLIMIT_NOFILE, &files) == 0) {
    if (files.rlim_cur < files.rlim_max) {
      files.rlim_cur = files.rlim_max;
      ::setrlimit(RLIMIT_NOFILE, &files);
      ::getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur > 256)
      mostHeld = static_cast<std::size_t>(std::min<rlim_t>(files.rlim_cur - 128, 65536));
  }

  // The saves taken and not yet begun, which the finishing thread takes all at once.
  struct Saves {
    std::vector<std::string> jobs;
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
    if (save.file >= 0)
      ::close(save.file);
    else
      ::unlink(save.temporary.c_str());
  };
  // Takes the records there are now, as many as may be held, or all of them (`all`, which
  // drops them); false once no worker can send any more.
  const auto take = [&](bool all) {
    std::vector<char> record(2 * PATH_MAX + 64);
    bool more = true;
    for (;;) {
      {
        const std::lock_guard lock(queueing);
        if (!all && held >= mostHeld) break;
      }
      iovec part{record.data(), record.size()};
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
      msghdr message{};
      message.msg_iov = &part;
      message.msg_iovlen = 1;
      message.msg_control = control;
      message.msg_controllen = sizeof control;
      // MSG_TRUNC: the length of the whole record, should it not fit.
      const ssize_t n = ::recvmsg(saves, &message, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        more = false;
      if (n <= 0) break;
      int file = -1;
      for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS &&
            c->cmsg_len >= CMSG_LEN(sizeof(int)))
          std::memcpy(&file, CMSG_DATA(c), sizeof file);
      const auto kept = std::min(static_cast<std::size_t>(n), record.size());
      auto parts = fields(std::string(record.data(), kept));
      const char* refused = nullptr;
      if (kept < static_cast<std::size_t>(n) || parts.size() != 3)
        refused = "its name is too long";  // never the case for names the system accepts
      else if (message.msg_flags & MSG_CTRUNC)
        refused = "too many files are open";  // the file could not be passed on
      else if (file < 0 && parts[1].empty())
        refused = "the save was interrupted";
      if (refused) {
        if (file >= 0) ::close(file);
        const std::lock_guard lock(answering);
        sendFrame(
            answers, kSaveFailed,
            parts[0] + '\0' + (parts.size() == 3 ? parts[2] : std::string{}) + '\0' + refused);
        continue;
      }
      if (all) {
        drop({parts[1], parts[2], file});
        continue;
      }
      const std::lock_guard lock(queueing);
      pending.jobs.push_back(parts[0]);
      pending.saves.push_back({parts[1], parts[2], file});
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
      for (const auto& save : pending.saves) drop(save);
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
    ::signal(signal, SIG_DFL);
    ::sigprocmask(SIG_UNBLOCK, &terminating, nullptr);
    ::raise(signal);
    _exit(128 + signal);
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
    if (flusherEnding) end(flusherEnding);
    if (ready < 0) continue;
    if (fds[1].revents & POLLIN) {
      char drained[64];
      while (::read(wake[0], drained, sizeof drained) > 0) {
      }
    }
    if (room && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) open = take(false);
  }
}

// The jobs to run, the largest presentations first: the batch then ends with small ones
// filling the places, instead of one large deck started last keeping it open alone. The
// messages still come in the order of the names. Refused jobs are finished at once.
std::vector<std::size_t> runOrder(const Batch& batch, std::vector<Progress>& jobs) {
  std::vector<std::size_t> order;
  std::vector<std::uintmax_t> sizes(batch.jobs.size(), 0);
  for (std::size_t i = 0; i < batch.jobs.size(); ++i) {
    const Job& job = batch.jobs[i];
    if (!job.refusal.empty()) {
      jobs[i].started = jobs[i].finished = true;
      jobs[i].closing = failureMessage(job.name, job.refusal);
      continue;
    }
    order.push_back(i);
    std::error_code ec;
    sizes[i] = fs::file_size(job.presentation, ec);
    if (ec) sizes[i] = 0;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  return order;
}

struct Worker {
  pid_t pid = -1;
  std::uint32_t id = 0;          // its number in the claims of the shared order
  int commands = -1;             // the parent's end of the command socket
  int frames = -1;               // the parent's end of the frame pipe
  long job = -1;                 // the job it has begun and not finished, or -1
  bool idle = false;             // it has taken all it could from the shared order
  std::deque<std::size_t> sent;  // jobs sent through the command socket, not yet begun
  std::string pending;           // bytes of an incomplete frame
};

class Pool {
 public:
  Pool(const Batch& batch, const Options& options, Report& report)
      : batch_(batch),
        options_(options),
        report_(report),
        jobs_(batch.jobs.size()),
        order_(runOrder(batch, jobs_)) {
    // One worker for each place: each takes its next job the moment it is free, and waits
    // for no disk (the flusher finishes its saves).
    maxWorkers_ = std::min<std::size_t>(options.jobs, order_.size());
    started_.assign(batch.jobs.size(), false);
    // Without memory to share, the parent hands every job out itself.
    if (!order_.shared())
      for (std::size_t k = 0; k < order_.size(); ++k) toSend_.push_back(order_.job(k));
    orderTaken_ = !order_.shared() || order_.size() == 0;
  }

  void run() {
    // A folder made for the documents is there to stay only once its own folder is flushed.
    for (const auto& made : batch_.newFolders) newFolderParents_.insert(made.parent_path());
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
      wait();
    }
    for (Worker& w : workers_) {
      dismiss(w);
      ::close(w.frames);
    }
    // No worker is left to hand the flusher a save: it ends once it has finished them all,
    // while the workers end.
    if (flusher_ > 0) {
      if (savesForFlusher_ >= 0) ::close(savesForFlusher_);
      savesForFlusher_ = -1;
      ::close(flushAnswers_);
    }
    for (Worker& w : workers_) reap(w.pid);
    if (flusher_ > 0) {
      reap(flusher_);
      flusherPid = 0;
    }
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
  void startFlusher() {
    int saves[2], answers[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, saves) != 0) return;
    if (::pipe2(answers, O_CLOEXEC) != 0) {
      ::close(saves[0]);
      ::close(saves[1]);
      return;
    }
    std::fflush(nullptr);
    const pid_t parentPid = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      becomeChild(*passOn_, parentPid);
      ::close(saves[1]);
      ::close(answers[0]);
      flusherLoop(saves[0], answers[1]);
    }
    ::close(saves[0]);
    ::close(answers[1]);
    if (pid < 0) {
      ::close(saves[1]);
      ::close(answers[0]);
      return;
    }
    flusherPid = pid;
    flusher_ = pid;
    savesForFlusher_ = saves[1];
    flushAnswers_ = answers[0];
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
      if (!w.idle || w.commands < 0 || w.job >= 0 || !w.sent.empty()) continue;
      const auto index = static_cast<std::uint32_t>(toSend_.front());
      if (::send(w.commands, &index, sizeof index, MSG_NOSIGNAL) !=
          static_cast<ssize_t>(sizeof index))
        continue;  // the worker is gone; its end is read from its frame pipe
      w.sent.push_back(toSend_.front());
      toSend_.pop_front();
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
      if (savesForFlusher_ >= 0) ::close(savesForFlusher_);
      savesForFlusher_ = -1;
    }
  }

  // No worker process can be started, and none is left: the jobs not begun fail.
  void noWorkers() {
    const std::string why =
        std::string("no process could be started for the conversion: ") + std::strerror(errno);
    const auto fail = [&](std::size_t job) {
      if (started_[job] || jobs_[job].finished) return;
      jobs_[job].started = jobs_[job].finished = true;
      jobs_[job].closing = failureMessage(batch_.jobs[job].name, why);
    };
    for (std::size_t k = 0; k < order_.size(); ++k) fail(order_.job(k));
    for (std::size_t job : toSend_) fail(job);
    toSend_.clear();
    orderTaken_ = true;
  }

  // Ends a worker: its command socket closes, and its end is read from its frame pipe.
  static void dismiss(Worker& w) {
    if (w.commands >= 0) ::close(w.commands);
    w.commands = -1;
  }

  // Commands go through a socket, so that a worker that is gone makes the send fail
  // (MSG_NOSIGNAL) instead of ending the parent with SIGPIPE.
  Worker* spawn() {
    int commands[2], frames[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, commands) != 0) return nullptr;
    if (::pipe2(frames, O_CLOEXEC) != 0) {
      const int error = errno;
      ::close(commands[0]);
      ::close(commands[1]);
      errno = error;
      return nullptr;
    }
    const std::uint32_t id = ++lastId_;
    std::fflush(nullptr);  // nothing buffered here may be written twice
    const pid_t parentPid = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      becomeChild(*passOn_, parentPid);
      ::close(commands[1]);
      ::close(frames[0]);
      // Another worker's pipes held here would keep it from ever seeing their end.
      for (const Worker& other : workers_) {
        if (other.commands >= 0) ::close(other.commands);
        ::close(other.frames);
      }
      if (flusher_ > 0) ::close(flushAnswers_);
      workerLoop(batch_, options_, order_, id, commands[0], frames[1], savesForFlusher_);
    }
    const int error = errno;
    ::close(commands[0]);
    ::close(frames[1]);
    if (pid < 0) {
      ::close(commands[1]);
      ::close(frames[0]);
      errno = error;
      return nullptr;
    }
    rememberWorker(pid);
    Worker w;
    w.pid = pid;
    w.id = id;
    w.commands = commands[1];
    w.frames = frames[0];
    workers_.push_back(std::move(w));
    return &workers_.back();
  }

  // Takes the complete frames out of what a worker sent.
  void parse(Worker& w) {
    while (w.pending.size() >= 5) {
      std::uint32_t length;
      std::memcpy(&length, w.pending.data() + 1, sizeof length);
      if (w.pending.size() < 5 + std::size_t{length}) return;
      const char kind = w.pending[0];
      std::string payload = w.pending.substr(5, length);
      w.pending.erase(0, 5 + std::size_t{length});
      if (kind == kStarted) {
        std::size_t job = jobs_.size();
        std::from_chars(payload.data(), payload.data() + payload.size(), job);
        if (job >= jobs_.size() || started_[job]) continue;  // never sent by a worker of ours
        w.job = static_cast<long>(job);
        started_[job] = true;
        jobs_[job].started = true;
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
          p.texts.emplace_back(kind == kErr, std::move(payload));
          break;
        case kHandedOver:
          p.handedOver.push_back(std::move(payload));
          break;
        case kClosingOut:
        case kClosingErr:
          p.converted = kind == kClosingOut;
          p.closing = std::move(payload);
          p.finished = true;
          w.job = -1;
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
    if (w.commands >= 0) ::close(w.commands);
    ::close(w.frames);
    const int status = reap(w.pid);
    const auto fail = [&](std::size_t job) {
      Progress& p = jobs_[job];
      p.started = p.finished = true;
      p.converted = false;
      p.closing = failureMessage(batch_.jobs[job].name, describeStatus(status));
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
    if (w.job >= 0) fail(static_cast<std::size_t>(w.job));
    workers_.erase(workers_.begin() + static_cast<std::ptrdiff_t>(k));
  }

  void wait() {
    std::vector<pollfd> fds;
    for (const Worker& w : workers_) fds.push_back({w.frames, POLLIN, 0});
    if (flusher_ > 0) fds.push_back({flushAnswers_, POLLIN, 0});
    if (fds.empty()) return;
    if (::poll(fds.data(), fds.size(), -1) < 0) return;  // EINTR: look again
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
      const ssize_t n = ::read(w.frames, buffer, sizeof buffer);
      if (n > 0) {
        w.pending.append(buffer, static_cast<std::size_t>(n));
        parse(w);
      } else if (n == 0 || errno != EINTR) {
        ended.push_back(k);
      }
    }
    for (auto k = ended.rbegin(); k != ended.rend(); ++k) bury(*k);
  }

  void hearFlusher() {
    char buffer[4096];
    const ssize_t n = ::read(flushAnswers_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
      // Ended, after its last answer or before: the saves it was handed and had not answered
      // are not saved (show says so), and a worker still running finishes its saves itself.
      if (savesForFlusher_ >= 0) ::close(savesForFlusher_);
      ::close(flushAnswers_);
      savesForFlusher_ = -1;
      reap(flusher_);
      flusherPid = 0;
      flusher_ = -1;
      return;
    }
    flushPending_.append(buffer, static_cast<std::size_t>(n));
    while (flushPending_.size() >= 5) {
      std::uint32_t length;
      std::memcpy(&length, flushPending_.data() + 1, sizeof length);
      if (flushPending_.size() < 5 + std::size_t{length}) return;
      const auto parts = fields(flushPending_.substr(5, length));
      const char kind = flushPending_[0];
      flushPending_.erase(0, 5 + std::size_t{length});
      std::size_t job = jobs_.size();
      std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), job);
      if (job >= jobs_.size()) continue;
      ++jobs_[job].savesDone;
      if (kind == kSaveFailed && parts.size() == 3) saveFailed(job, parts[1], parts[2]);
    }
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
    p.converted = false;
    p.closing =
        failureMessage(batch_.jobs[job].name, "The document was not saved: Word cannot save \"" +
                                                  target + "\": " + reason + ".");
  }

  // Shows what may be shown: the texts of the first unfinished job as they come, and each
  // finished job's closing once its document is on the disk.
  void show() {
    while (shown_ < jobs_.size() && jobs_[shown_].started) {
      Progress& p = jobs_[shown_];
      if (!begun_) {
        report_.begin(shown_);
        begun_ = true;
      }
      for (auto& [error, text] : p.texts) report_.text(error, text);
      p.texts.clear();
      if (!p.finished) return;
      if (p.savesDone < p.handedOver.size()) {
        if (flusher_ > 0) return;  // its document is not on the disk yet
        // The flusher ended without a word of these saves: what is left of them goes.
        for (std::size_t k = p.savesDone; k < p.handedOver.size(); ++k)
          if (!p.handedOver[k].empty()) ::unlink(p.handedOver[k].c_str());
        saveFailed(shown_, batch_.jobs[shown_].document.string(),
                   "the process that finishes the saves ended");
      }
      report_.text(!p.converted, p.closing);
      report_.end(p.converted);
      p = Progress{};
      ++shown_;
      begun_ = false;
    }
  }

  const Batch& batch_;
  const Options& options_;
  Report& report_;
  std::vector<Progress> jobs_;
  SharedOrder order_;          // the jobs to run, which the workers take for themselves
  std::vector<bool> started_;  // by job: a worker has begun it
  std::vector<Worker> workers_;
  std::uint32_t lastId_ = 0;        // the number of the worker started last
  bool orderTaken_ = false;         // a worker has found every job of the order taken
  std::deque<std::size_t> toSend_;  // jobs for the parent to hand out (a worker ended first)
  std::set<std::size_t> retried_;
  std::size_t maxWorkers_ = 1;
  std::size_t shown_ = 0;  // the first job not wholly shown
  bool begun_ = false;     // the job at shown_ has been begun on the report
  pid_t flusher_ = -1;
  const PassSignalsOn* passOn_ = nullptr;
  std::set<fs::path> newFolderParents_;  // of the folders the batch made
  bool foldersMade_ = true;              // they are flushed
  int savesForFlusher_ = -1;             // the workers' end of the flusher's socket
  int flushAnswers_ = -1;
  std::string flushPending_;
};

}  // namespace

unsigned availableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<unsigned>(n) : 1;
}

void runJobs(const Batch& batch, const Options& options, Report& report) {
  // The local time zone, which every run reads for its date fields, is read here once for
  // all the workers.
  ::tzset();
  Pool(batch, options, report).run();
}

}  // namespace plexidune::convert
