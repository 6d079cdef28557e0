// The batch's report on the terminal or into files.
#include "convert/report.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#if __has_include(<sys/ioctl.h>)
#include <sys/ioctl.h>
#endif

#include "convert/run_one.h"
#include "platform/translation/translated.h"

namespace plexidune::convert {

namespace {

std::size_t terminalColumns() {
#if __has_include(<sys/ioctl.h>)
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
  return 80;
}

// The end of a name that fits `room` columns, counting each UTF-8 character as one.
std::string tail(const std::string& name, std::size_t room) {
  std::size_t characters = 0;
  for (unsigned char c : name) characters += (c & 0xC0) != 0x80;
  if (characters <= room) return name;
  std::size_t skip = characters - room + 1, at = 0;
  while (at < name.size() && skip > 0) {
    ++at;
    while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
    --skip;
  }
  return "…" + name.substr(at);
}

}  // namespace

Report::Report(const Options& options, const std::vector<Job>& jobs)
    : jobs_(jobs), quiet_(options.quiet), batch_(jobs.size() > 1) {
  if (!batch_ || quiet_) return;
  // The updating line would be torn by a trace, so a trace gets the plain lines.
  // A terminal that says it is dumb (TERM=dumb: an editor's shell buffer) cannot erase a
  // line, so it gets the plain lines too.
  const char* term = std::getenv("TERM");
  const bool dumb = term && std::string_view(term) == "dumb";
  bar_ = !options.trace && !dumb && isatty(STDERR_FILENO);
  plainLines_ = !bar_ || !isatty(STDOUT_FILENO);
}

void Report::begin(std::size_t index) {
  current_ = index;
  if (plainLines_) {
    std::printf("[%zu/%zu] %s\n", index + 1, jobs_.size(), shownName(jobs_[index].name).c_str());
    std::fflush(stdout);
  }
  if (bar_) drawBar();
}

void Report::text(bool error, const std::string& text) {
  if (text.empty()) return;
  if (error) {
    clearBar();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    if (bar_) drawBar();
  } else if (!quiet_ && (plainLines_ || !batch_)) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

void Report::end(bool converted) {
  ++(converted ? converted_ : failed_);
  if (bar_) drawBar();
}

void Report::finish() {
  clearBar();
  if (!batch_ || quiet_) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::fputs("plexidune-convert: ", stderr);
  std::fprintf(stderr, translation::tr("%zu converted, %zu failed, %.2f s\n"), converted_, failed_,
               seconds);
  std::fflush(stderr);
}

void Report::drawBar() {
  const std::size_t done = converted_ + failed_, total = jobs_.size();
  const std::size_t columns = terminalColumns();
  const std::size_t width = columns >= 60 ? 20 : 10;
  const std::size_t filled = total ? done * width / total : width;
  std::string line = "\r[" + std::string(filled, '#') + std::string(width - filled, '.') + "] " +
                     std::to_string(done) + "/" + std::to_string(total);
  if (failed_)
    line += " " + translation::filled(translation::tr("(%s failed)"), {std::to_string(failed_)});
  if (done < total) {
    const std::size_t used = line.size() - 1 + 1;  // the '\r' takes no column, a space does
    if (columns > used + 4) line += " " + tail(shownName(jobs_[current_].name), columns - used - 1);
  }
  line += "\x1b[K";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  barShown_ = true;
}

void Report::clearBar() {
  if (!barShown_) return;
  std::fputs("\r\x1b[K", stderr);
  barShown_ = false;
}

}  // namespace plexidune::convert
