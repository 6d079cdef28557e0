// plexidune-convert: the command-line host of the conversion run. For each presentation it
// makes the same acceptance test as a drop, the same launch as Start (without the wait,
// which exists for slow applications to start) and the same run; a batch runs in parallel
// and reports in the order of its names.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "convert/inputs.h"
#include "convert/jobs.h"
#include "convert/office_choice.h"
#include "convert/options.h"
#include "convert/output_format.h"
#include "convert/passwords.h"
#include "convert/report.h"
#include "convert/run_one.h"
#include "platform/automation/terminal_text.h"
#include "platform/translation/translated.h"

using namespace plexidune::convert;
using plexidune::automation::escapedForTerminal;
using namespace plexidune::translation;

namespace {

// A report that could not be written is a failure like any other: a script reading the
// converter's standard output must not take a lost line for success.
int withOutputChecked(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(
        stderr, "plexidune-convert: %s\n",
        filled(tr("could not write to standard output: %s"), {std::strerror(errno ? errno : EIO)})
            .c_str());
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  useUserLanguage();
  Parsed parsed = parseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fputs(escapedForTerminal(parsed.text, true).c_str(), parsed.status == 0 ? stdout : stderr);
    return withOutputChecked(parsed.status);
  }
  const Options& options = *parsed.options;

  const UnmetChoice unmet = unmetChoice(options);
  if (unmet.status != 0) {
    std::fprintf(stderr, "plexidune-convert: %s\n", unmet.message.c_str());
    return unmet.status;
  }
  GatheredPasswords passwords = gatherPasswords(options);
  if (!passwords.fatal.empty()) {
    std::fprintf(stderr, "plexidune-convert: %s\n", passwords.fatal.c_str());
    return 2;
  }
  registerClasses(options, std::move(passwords.passwords));
  if (const std::string inUse = applicationsInUse(options); !inUse.empty() && !options.quiet)
    std::printf("%s\n", inUse.c_str());
  Batch batch = collectJobs(options);
  if (!batch.fatal.empty()) {
    std::fprintf(stderr, "plexidune-convert: %s\n", escapedForTerminal(batch.fatal, false).c_str());
    return 2;
  }
  if (batch.jobs.empty()) {
    if (!options.quiet && batch.notPresentations == 0)
      std::fprintf(stderr, "plexidune-convert: %s\n", tr("no presentation to convert"));
    else if (!options.quiet && batch.notPresentations == 1)
      std::fprintf(stderr, "plexidune-convert: %s\n",
                   tr("no presentation to convert (1 other file skipped: not presentations)"));
    else if (!options.quiet)
      std::fprintf(stderr, "plexidune-convert: %s\n",
                   filled(tr("no presentation to convert (%s other files skipped: not "
                             "presentations)"),
                          {std::to_string(batch.notPresentations)})
                       .c_str());
    return withOutputChecked(0);
  }
  makeDocumentFolders(batch);
  StandardOutputDocument toStandardOutput;
  if (std::string why; options.toStandardOutput && !toStandardOutput.prepare(batch, why)) {
    std::fprintf(stderr, "plexidune-convert: %s\n", why.c_str());
    return 1;
  }

  Report report(options, batch.jobs);
  runJobs(batch, options, report);
  report.finish(batch.notPresentations, batch.linksPassedOver);
  if (std::string why;
      options.toStandardOutput && !report.anyFailed() && !toStandardOutput.send(why)) {
    std::fprintf(stderr, "plexidune-convert: %s\n", why.c_str());
    return 1;
  }
  return withOutputChecked(report.anyFailed() ? 1 : 0);
}
