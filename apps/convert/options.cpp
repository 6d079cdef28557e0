// The command line, parsed with getopt_long so that options and names may come in any
// order, short options may be bundled and "--" ends the options.
#include "convert/options.h"

#include <getopt.h>
#include <sys/stat.h>

#include <cctype>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "convert/jobs.h"
#include "convert/output_format.h"
#include "platform/translation/translated.h"

namespace plexidune::convert {

using translation::filled;
using translation::tr;

namespace {

// The text of --help, in the user's language. (The text keeps its own layout: each line of
// the literal is a line of the help.)
// clang-format off
std::string usage() {
  return std::string(tr(
    "usage: plexidune-convert [OPTION]... PRESENTATION.ppt|.pps|.pot|FOLDER...\n"
    "\n"
    "Pulls the text of each PowerPoint 97-2003 presentation (every shape's text, the tables and\n"
    "the speaker notes, slide by slide) into a Word 97-2003 document: talk.ppt gives\n"
    "talk.ppt.Plexidune.doc, beside the presentation unless --output-dir says otherwise.\n"
    "A name is taken when its extension is \"ppt\", \"pps\" or \"pot\" in any case; a file\n"
    "named directly whose name says otherwise is taken when its content is a presentation's.\n"
    "\n"
    "  -o, --output-dir=DIR  write the documents under DIR instead of beside the presentations;\n"
    "                        a presentation found in a folder keeps its place below that folder,\n"
    "                        a relative name (without \"..\") keeps its folders, any other only\n"
    "                        its name\n"
    "  -r, --recursive       convert the presentations in the folders named, and in their\n"
    "                        folders, in the order of their names\n"
    "  -L, --dereference     let -r follow symbolic links to presentations and folders that\n"
    "                        lie inside the folder walked (without it, links are passed over)\n"
    "      --files-from=FILE read more names from FILE (\"-\": standard input), one a line, or\n"
    "                        separated by NUL characters when FILE holds any (find -print0)\n"
    "      --password-file=FILE  passwords for password-protected presentations, one a\n"
    "                        line, tried in turn (\"-\": standard input); also taken from\n"
    "                        the environment variable PLEXIDUNE_PASSWORD, else asked on\n"
    "                        the terminal (never from the command line, which others see)\n"))
#ifdef _WIN32
    + tr(
    "  -j, --jobs=N          only 1: on Windows the presentations are converted one after the\n"
    "                        other\n")
#else
    + tr(
    "  -j, --jobs=N          convert N presentations at once (default: one per processor)\n")
#endif
#ifdef _WIN32
    + tr(
    "      --timeout=SECONDS a presentation's conversion is stopped after SECONDS; not\n"
    "                        applied on Windows, where the presentations run in this process\n")
#else
    + tr(
    "      --timeout=SECONDS stop a presentation's conversion that takes longer than SECONDS\n"
    "                        and fail that presentation only (default: 600; 0: no limit)\n")
#endif
    + tr(
    "  -q, --quiet           show only what failed: no progress and no summary\n"
    "      --on-exists=WHAT  when a presentation's document is there already: \"replace\" it\n"
    "                        (the default), \"skip\" the presentation, or \"fail\" it\n"
    "      --json            write one JSON object a presentation on standard output, and\n"
    "                        nothing else there: input, output (null when none was written),\n"
    "                        status (converted, failed or skipped), reason, slides, bytes,\n"
    "                        time\n"
    "      --markers         write the separator markers (Page No., WordsFromSlide,\n"
    "                        WordsFromNotePage)\n"
    "      --all-text        also write the texts inside groups, the master's own text and the\n"
    "                        footers each slide shows (before the slide's shapes), and the\n"
    "                        slide's comments as \"Author: text\" (after its notes, headed\n"
    "                        WordsFromComments with --markers)\n"
    "      --trace           write the whole automation conversation to standard error\n"
    "      --to=FORMAT       the documents' format: doc (Word 97-2003, the default), docx,\n"
    "                        txt (UTF-8 text), html, odt or md (Markdown); talk.ppt gives\n"
    "                        talk.ppt.Plexidune.docx and so on\n"
    "      --stdout          write the one presentation's document (--to txt, html or md) to\n"
    "                        standard output instead of a file; only failures are reported\n"
    "      --office=WHICH    the Word and PowerPoint to drive: \"installed\" (Microsoft Office,\n"
    "                        through COM), \"own\" (Plexidune's own) or \"auto\" (the installed\n"
    "                        ones where both are, else Plexidune's own; the default). On\n"
    "                        Windows the first line says which a run uses; elsewhere there\n"
    "                        are only Plexidune's own\n"
    "  -h, --help            show this text\n"
    "      --version         show the version\n"
    "\n"
    "With several presentations the progress goes to standard error (one line that updates on\n"
    "a terminal), the messages come in the order of the names, and a summary ends the batch.\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any failed (a folder or file a walk\n"
    "cannot look at fails too), 2 for a usage error.\n");
}
// clang-format on

enum LongOnly {
  kMarkers = 256,
  kTrace,
  kVersion,
  kFilesFrom,
  kAllText,
  kOffice,
  kJson,
  kTo,
  kStdout,
  kOnExists,
  kPasswordFile,
  kTimeout
};

Parsed usageError(const std::string& what) {
  return {std::nullopt, 2, "plexidune-convert: " + what + "\n\n" + usage()};
}

}  // namespace

Parsed parseCommandLine(int argc, char** argv) {
  static const option kLong[] = {
      {"output-dir", required_argument, nullptr, 'o'},
      {"recursive", no_argument, nullptr, 'r'},
      {"dereference", no_argument, nullptr, 'L'},
      {"files-from", required_argument, nullptr, kFilesFrom},
      {"password-file", required_argument, nullptr, kPasswordFile},
      {"jobs", required_argument, nullptr, 'j'},
      {"timeout", required_argument, nullptr, kTimeout},
      {"quiet", no_argument, nullptr, 'q'},
      {"json", no_argument, nullptr, kJson},
      {"on-exists", required_argument, nullptr, kOnExists},
      {"markers", no_argument, nullptr, kMarkers},
      {"all-text", no_argument, nullptr, kAllText},
      {"trace", no_argument, nullptr, kTrace},
      {"office", required_argument, nullptr, kOffice},
      {"to", required_argument, nullptr, kTo},
      {"stdout", no_argument, nullptr, kStdout},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  Options o;
  opterr = 0;  // the messages below name the program and show the usage
  optind = 1;
  for (;;) {
    const int previous = optind;
    const int c = getopt_long(argc, argv, "o:rLj:qh", kLong, nullptr);
    if (c == -1) break;
    switch (c) {
      case 'o':
        if (*optarg == '\0') return usageError(tr("--output-dir needs a folder"));
        o.outputDir = optarg;
        break;
      case 'r':
        o.recursive = true;
        break;
      case 'L':
        o.followLinks = true;
        break;
      case kFilesFrom:
        o.filesFrom.emplace_back(optarg);
        break;
      case kPasswordFile:
        if (*optarg == '\0')
          return usageError("--password-file needs a file, or - for standard input");
        o.passwordFiles.emplace_back(optarg);
        break;
      case 'j': {
        errno = 0;
        char* end = nullptr;
        const long n = std::strtol(optarg, &end, 10);
        if (errno != 0 || end == optarg || *end != '\0' || n < 1 || n > 4096)
          return usageError(
              filled(tr("--jobs needs a number from 1 to 4096, not \"%s\""), {optarg}));
        o.jobs = static_cast<unsigned>(n);
#ifdef _WIN32
        // No worker processes here: a number the run would not keep is refused, not ignored.
        if (o.jobs > 1)
          return usageError(
              "--jobs: on Windows the presentations are converted one after the "
              "other, so only 1 can be given");
#endif
        break;
      }
      case kTimeout: {
        errno = 0;
        char* end = nullptr;
        const long n = std::strtol(optarg, &end, 10);
        if (errno != 0 || end == optarg || *end != '\0' || n < 0 || n > 86400 * 7)
          return usageError("--timeout needs a number of seconds from 0 (no limit) to 604800, not \"" +
                            std::string(optarg) + "\"");
        o.timeout = static_cast<unsigned>(n);
        break;
      }
      case 'q':
        o.quiet = true;
        break;
      case kMarkers:
        o.markers = true;
        break;
      case kTrace:
        o.trace = true;
        break;
      case kJson:
        o.json = true;
        break;
      case kOnExists: {
        const std::string what = optarg;
        if (what == "replace")
          o.onExists = OnExists::Replace;
        else if (what == "skip")
          o.onExists = OnExists::Skip;
        else if (what == "fail")
          o.onExists = OnExists::Fail;
        else
          return usageError("--on-exists takes replace, skip or fail, not \"" + what + "\"");
        break;
      }
      case kOffice: {
        const std::string which = optarg;
        if (which == "auto")
          o.office = Office::Auto;
        else if (which == "installed")
          o.office = Office::Installed;
        else if (which == "own")
          o.office = Office::Own;
        else
          return usageError(
              filled(tr("--office takes auto, installed or own, not \"%s\""), {which}));
        break;
      }
      case kAllText:
        o.allText = true;
        break;
      case kTo:
        if (!documentFormat(optarg))
          return usageError("--to takes doc, docx, txt, html, odt or md, not \"" +
                            std::string(optarg) + "\"");
        o.to = optarg;
        break;
      case kStdout:
        o.toStandardOutput = true;
        break;
      case 'h':
        return {std::nullopt, 0, usage()};
      case kVersion:
        return {std::nullopt, 0, "Plexidune 2.00\n"};
      case ':':
        return usageError(filled(tr("%s needs a value"), {argv[previous]}));
      default: {
        const std::string arg = previous < argc ? argv[previous] : "?";
        return usageError(
            filled(tr("unknown option %s"), {optopt > 0 && optopt < 256 && arg.rfind("--", 0) != 0
                                                 ? std::string("-") + static_cast<char>(optopt)
                                                 : arg}));
      }
    }
  }
  // getopt_long has moved the names behind the options, keeping their order.
  for (int i = optind; i < argc; ++i) o.operands.emplace_back(argv[i]);
  if (o.operands.empty() && o.filesFrom.empty()) return {std::nullopt, 2, std::string(usage())};
  if (!o.outputDir.empty()) {
    // A folder's name: one that names a file, or looks like a document's name, is a slip
    // (-o talk.doc), and must not become a folder of that name.
    std::string lower = o.outputDir;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* extension : {".doc", ".docx", ".txt", ".html", ".htm", ".odt", ".md", ".rtf"})
      if (lower.ends_with(extension))
        return usageError(filled(tr("--output-dir takes a folder, and \"%s\" is a document's name"),
                                 {o.outputDir}));
    struct stat info {};
    if (::stat(o.outputDir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
      return usageError(
          filled(tr("--output-dir takes a folder, and \"%s\" is a file"), {o.outputDir}));
  }
  if (o.toStandardOutput) {
    // Standard output holds the one document and nothing else.
    if (o.to != "txt" && o.to != "html" && o.to != "md")
      return usageError("--stdout needs --to txt, html or md");
    if (o.operands.size() != 1 || !o.filesFrom.empty() || o.recursive || !o.outputDir.empty())
      return usageError("--stdout takes exactly one presentation, without -r, --files-from or -o");
    o.quiet = true;
  }
  const auto fromStandardInput = [](const std::vector<std::string>& names) {
    return std::count(names.begin(), names.end(), "-");
  };
  if (fromStandardInput(o.filesFrom) + fromStandardInput(o.passwordFiles) +
          fromStandardInput(o.operands) >
      1)
    return usageError(
        "standard input can give only one of a presentation, the list of names and the "
        "passwords");
  if (o.jobs == 0) o.jobs = availableProcessors();
  return {std::move(o), 0, {}};
}

}  // namespace plexidune::convert
