// The jobs in worker processes: up to --jobs of them at once, each forked for one
// presentation from a parent that has run none, so every run starts from the program's
// pristine state. A worker sends its words back through a pipe in small frames; the parent
// shows them in the order of the names, streaming those of the first unfinished job and
// keeping the others until their turn.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "convert/jobs.h"
#include "convert/run_one.h"
#include "convert/stop_signals_posix.h"

namespace plexidune::convert {

namespace fs = std::filesystem;

namespace {

// A frame: one byte of kind, four of length (host order: both ends are this program), then
// the bytes.
enum Kind : char {
  kOut = 'o',          // standard output text
  kErr = 'e',          // standard error text (the trace)
  kRunOver = 'r',      // the run has finished converting: its place may go to the next job
  kFlushFolder = 'f',  // a folder whose entries must reach the disk before the closing
  kClosingOut = 'c',   // the closing message, converted
  kClosingErr = 'x',   // the closing message, failed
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

void sendFrame(int fd, Kind kind, const std::string& payload) {
  std::string frame(5, '\0');
  frame[0] = kind;
  const auto length = static_cast<std::uint32_t>(payload.size());
  std::memcpy(frame.data() + 1, &length, sizeof length);
  frame += payload;
  writeAll(fd, frame.data(), frame.size());
}

// What the parent knows of one job.
struct Progress {
  pid_t pid = -1;
  int fd = -1;
  bool holdsPlace = false;  // counts against --jobs until the run is over
  bool finished = false;    // the worker has exited and its pipe is drained
  bool converted = false;
  std::string pending;                             // bytes of an incomplete frame
  std::deque<std::pair<bool, std::string>> texts;  // (error, text) not yet shown
  std::string closing;
  bool closingIsError = true;
  std::vector<fs::path> folders;  // to flush before the closing is shown
};

[[noreturn]] void worker(const Job& job, const Options& options, int fd, const DeferredStop& stop) {
  stop.restoreInWorker();
  // A worker that cannot be heard any more has nothing left to do.
  signal(SIGPIPE, SIG_DFL);
  const MessageSink sink = [fd](bool error, const std::string& text) {
    sendFrame(fd, error ? kErr : kOut, text);
  };
  const RunEnd end = runOne(job, options, sink);
  sendFrame(fd, kRunOver, {});
  sendFrame(fd, end.converted ? kClosingOut : kClosingErr, end.closing);
  ::close(fd);
  _exit(end.converted ? 0 : 1);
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

void flushFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

class Pool {
 public:
  Pool(const Batch& batch, const Options& options, Report& report)
      : batch_(batch), options_(options), report_(report), jobs_(batch.jobs.size()) {}

  void run() {
    const std::size_t n = jobs_.size();
    while (shown_ < n) {
      while (places_ < options_.jobs && next_ < n && !stop_.caught()) start(next_++);
      show();
      if (shown_ >= n) break;
      if (stop_.caught()) stopWorkers();
      wait();
    }
  }

 private:
  void start(std::size_t i) {
    Progress& p = jobs_[i];
    const Job& job = batch_.jobs[i];
    if (!job.refusal.empty()) {
      p.finished = true;
      p.closing = failureMessage(job.name, job.refusal);
      return;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      p.finished = true;
      p.closing =
          failureMessage(job.name, std::string("no pipe for a worker: ") + std::strerror(errno));
      return;
    }
    std::fflush(nullptr);  // nothing buffered here may be written twice
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ends[0]);
      for (const Progress& other : jobs_)
        if (other.fd >= 0) ::close(other.fd);
      worker(job, options_, ends[1], stop_);
    }
    ::close(ends[1]);
    if (pid < 0) {
      ::close(ends[0]);
      p.finished = true;
      p.closing =
          failureMessage(job.name, std::string("no worker process: ") + std::strerror(errno));
      return;
    }
    p.pid = pid;
    p.fd = ends[0];
    p.holdsPlace = true;
    ++places_;
  }

  // SIGINT, SIGTERM or SIGHUP: the workers get it too, and the program ends once they
  // have, each having removed its save's temporary.
  [[noreturn]] void stopWorkers() {
    for (const Progress& p : jobs_)
      if (p.pid > 0 && !p.finished) ::kill(p.pid, stop_.caught());
    for (const Progress& p : jobs_)
      if (p.pid > 0 && !p.finished)
        while (::waitpid(p.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    std::fflush(nullptr);
    stop_.endAsSignalled();
  }

  void releasePlace(Progress& p) {
    if (!p.holdsPlace) return;
    p.holdsPlace = false;
    --places_;
  }

  // Takes the complete frames out of what a worker sent.
  void parse(Progress& p) {
    while (p.pending.size() >= 5) {
      std::uint32_t length;
      std::memcpy(&length, p.pending.data() + 1, sizeof length);
      if (p.pending.size() < 5 + std::size_t{length}) return;
      const char kind = p.pending[0];
      std::string payload = p.pending.substr(5, length);
      p.pending.erase(0, 5 + std::size_t{length});
      switch (kind) {
        case kOut:
        case kErr:
          p.texts.emplace_back(kind == kErr, std::move(payload));
          break;
        case kRunOver:
          releasePlace(p);
          break;
        case kFlushFolder:
          p.folders.emplace_back(payload);
          break;
        case kClosingOut:
        case kClosingErr:
          p.closingIsError = kind == kClosingErr;
          p.closing = std::move(payload);
          break;
        default:
          break;
      }
    }
  }

  void reap(std::size_t i) {
    Progress& p = jobs_[i];
    ::close(p.fd);
    p.fd = -1;
    int status = 0;
    while (::waitpid(p.pid, &status, 0) < 0 && errno == EINTR) {
    }
    releasePlace(p);
    p.finished = true;
    p.converted =
        WIFEXITED(status) && WEXITSTATUS(status) == 0 && !p.closingIsError && !p.closing.empty();
    if (p.closing.empty()) {
      p.closingIsError = true;
      p.closing = failureMessage(batch_.jobs[i].name, describeStatus(status));
    }
  }

  void wait() {
    std::vector<pollfd> fds;
    std::vector<std::size_t> owners;
    for (std::size_t i = 0; i < next_; ++i) {
      if (jobs_[i].fd < 0) continue;
      fds.push_back({jobs_[i].fd, POLLIN, 0});
      owners.push_back(i);
    }
    if (fds.empty()) return;
    // A stop signal interrupts the poll; one that comes just before it is seen at the next
    // wake-up.
    if (::poll(fds.data(), fds.size(), 500) <= 0) return;  // EINTR or time: look again
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Progress& p = jobs_[owners[k]];
      char buffer[65536];
      const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
      if (n > 0) {
        p.pending.append(buffer, static_cast<std::size_t>(n));
        parse(p);
      } else if (n == 0 || errno != EINTR) {
        reap(owners[k]);
      }
    }
  }

  // Flushes, once each, the folders of every finished job still waiting to be shown: one
  // flush makes many renames in the same folder durable.
  void flushFolders() {
    std::set<fs::path> folders;
    for (std::size_t i = shown_; i < next_; ++i) {
      Progress& p = jobs_[i];
      if (!p.finished) continue;
      folders.insert(p.folders.begin(), p.folders.end());
      p.folders.clear();
    }
    for (const auto& f : folders) flushFolder(f);
  }

  // Shows what may be shown: the texts of the first unfinished job as they come, and each
  // finished job's closing once its document is on the disk.
  void show() {
    while (shown_ < next_) {
      Progress& p = jobs_[shown_];
      if (!begun_) {
        report_.begin(shown_);
        begun_ = true;
      }
      for (auto& [error, text] : p.texts) report_.text(error, text);
      p.texts.clear();
      if (!p.finished) return;
      if (!p.folders.empty()) flushFolders();
      report_.text(p.closingIsError, p.closing);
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
  std::size_t next_ = 0;   // the next job to start
  std::size_t shown_ = 0;  // the first job not wholly shown
  bool begun_ = false;     // the job at shown_ has been begun on the report
  unsigned places_ = 0;    // workers whose run is not over
  DeferredStop stop_;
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
  Pool(batch, options, report).run();
}

}  // namespace plexidune::convert
