// The batch's report on the terminal or into files.
#include "convert/report.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <string>
#if __has_include(<sys/ioctl.h>)
#include <sys/ioctl.h>
#endif

#include "convert/run_one.h"
#include "platform/automation/terminal_text.h"
#include "platform/automation/text.h"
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

// A JSON string of a name's bytes or a message: UTF-8 as it is, control, bidirectional and
// other characters a terminal would obey as \uXXXX escapes, and each byte that is not UTF-8
// as the lone surrogate U+DC80..U+DCFF (as Python's os.fsdecode gives it, so that
// os.fsencode gives the name's bytes back).
std::string jsonString(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  const std::u16string text = automation::pathUtf16(bytes);
  auto escape = [&](unsigned unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] <= 0xDFFF;
    if (pair) {
      out += automation::utf8(text.substr(i, 2));
      ++i;
    } else if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if ((c >= 0xD800 && c <= 0xDFFF) || automation::isUnsafeOnTerminal(c)) {
      escape(c);
    } else {
      out += automation::utf8(text.substr(i, 1));
    }
  }
  return out + "\"";
}

std::string pathBytesOf(const std::filesystem::path& path) {
  return automation::pathBytes(automation::fromPath(path));
}

}  // namespace

Report::Report(const Options& options, const std::vector<Job>& jobs)
    : jobs_(jobs), quiet_(options.quiet), json_(options.json), batch_(jobs.size() > 1) {
  if (!batch_ || quiet_ || json_) return;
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
  lastError_.clear();
  lastText_.clear();
  if (plainLines_) {
    std::printf("[%zu/%zu] %s\n", index + 1, jobs_.size(), shownName(jobs_[index].name).c_str());
    std::fflush(stdout);
  }
  if (bar_) drawBar();
}

void Report::text(bool error, const std::string& text) {
  if (text.empty()) return;
  if (error) {
    lastError_ = text;
    clearBar();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    if (bar_) drawBar();
  } else if (lastText_ = text; !quiet_ && !json_ && (plainLines_ || !batch_)) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

void Report::end(bool converted, std::int32_t slides, double seconds, bool passedOver) {
  ++(converted ? converted_ : passedOver ? passedOver_ : failed_);
  if (json_) writeJson(converted, passedOver, slides, seconds);
  if (bar_) drawBar();
}

// {"input": ..., "output": ..., "status": ..., "reason": ..., "slides": n, "bytes": n,
// "time": s}: the output null when no document was written, the reason null when converted.
void Report::writeJson(bool converted, bool passedOver, std::int32_t slides, double seconds) {
  const Job& job = jobs_[current_];
  std::string reason;
  if (passedOver) {
    reason = lastText_;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  } else if (!converted) {
    // The failure as its message gives it, without the program's and the file's names.
    reason = lastError_;
    const std::string prefix = "plexidune-convert: " + shownName(job.name) + ": ";
    if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    if (reason.empty()) reason = "it failed";
  }
  std::uintmax_t bytes = 0;
  if (converted) {
    std::error_code ec;
    bytes = std::filesystem::file_size(job.document, ec);
    if (ec) bytes = 0;
  }
  char figures[96];
  std::snprintf(figures, sizeof figures, ", \"slides\": %d, \"bytes\": %ju, \"time\": %.3f}\n",
                static_cast<int>(slides), bytes, seconds);
  const std::string line = "{\"input\": " + jsonString(job.name) + ", \"output\": " +
                           (converted ? jsonString(pathBytesOf(job.document)) : "null") +
                           ", \"status\": \"" +
                           (converted    ? "converted"
                            : passedOver ? "skipped"
                                         : "failed") +
                           "\", \"reason\": " + (converted ? "null" : jsonString(reason)) + figures;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void Report::finish(std::size_t notPresentations, std::size_t linksPassedOver) {
  clearBar();
  if ((!batch_ && notPresentations == 0 && linksPassedOver == 0) || quiet_) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  using translation::filled;
  using translation::tr;
  std::string skipped;
  if (passedOver_)
    skipped += filled(tr(", %s skipped (their documents are there already)"),
                      {std::to_string(passedOver_)});
  if (notPresentations == 1)
    skipped += tr(", 1 other file skipped (not presentations)");
  else if (notPresentations)
    skipped += filled(tr(", %s other files skipped (not presentations)"),
                      {std::to_string(notPresentations)});
  if (linksPassedOver == 1)
    skipped += tr(", 1 symbolic link passed over (-L follows it)");
  else if (linksPassedOver)
    skipped += filled(tr(", %s symbolic links passed over (-L follows them)"),
                      {std::to_string(linksPassedOver)});
  std::fputs("plexidune-convert: ", stderr);
  std::fprintf(stderr, tr("%zu converted, %zu failed%s, %.2f s\n"), converted_, failed_,
               skipped.c_str(), seconds);
  std::fflush(stderr);
}

void Report::drawBar() {
  const std::size_t done = converted_ + failed_ + passedOver_, total = jobs_.size();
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
