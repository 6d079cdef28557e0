// The converter's command line: what it was asked to do, parsed with getopt_long.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plexidune::convert {

// Which Word and PowerPoint a run drives: the installed ones where both are registered,
// else Plexidune's own (Auto); only the installed ones; only Plexidune's own.
enum class Office { Auto, Installed, Own };

// What to do with a presentation whose document is there already: replace it (the
// default), pass over the presentation, or fail it.
enum class OnExists { Replace, Skip, Fail };

struct Options {
  bool markers = false;
  bool allText = false;  // also the texts inside groups, on the master, in the comments
  bool trace = false;
  bool quiet = false;
  bool json = false;  // a JSON line for each presentation on standard output
  bool recursive = false;
  bool followLinks = false;                // -L: a walk follows symbolic links inside its tree
  std::string outputDir;                   // empty: each document beside its presentation
  std::vector<std::string> filesFrom;      // lists of names; "-" is standard input
  std::vector<std::string> passwordFiles;  // passwords, one a line; "-" is standard input
  std::vector<std::string> operands;       // presentations and, with recursive, folders
  unsigned jobs = 0;                       // 0: one per processor the program may use
  unsigned timeout = 600;  // seconds a deck's run may take before it is stopped (0: no limit)
  Office office = Office::Auto;
  OnExists onExists = OnExists::Replace;
  std::string to = "doc";         // the documents' format: doc, docx, txt, html, odt or md
  bool toStandardOutput = false;  // the one document to standard output, not to a file
};

// What the command line amounts to: options to run with, or an exit status and the text
// to show (--help, --version, a usage error).
struct Parsed {
  std::optional<Options> options;
  int status = 0;
  std::string text;  // for standard output when status is 0, standard error otherwise
};

Parsed parseCommandLine(int argc, char** argv);

}  // namespace plexidune::convert
