// The batch: every presentation the command line names, directly, in lists or in folders,
// in the order given, each with the place of its document.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "convert/options.h"

namespace plexidune::convert {

struct Job {
  std::string name;                    // as given or as found, for the messages
  std::filesystem::path presentation;  // absolute
  std::filesystem::path document;      // absolute; where the run's document goes
  bool besideInput = true;             // beside its presentation: no folder to make
  std::string refusal;                 // not empty: the job is not run, this says why
  std::string passedOver;  // not empty: not run, its document there already (--on-exists skip)
};

struct Batch {
  std::vector<Job> jobs;
  // Folders the preparation made for the documents, whose entries must reach the disk
  // before any document in them is reported as converted.
  std::vector<std::filesystem::path> newFolders;
  std::string fatal;                // not empty: the batch cannot start (an unreadable list)
  std::filesystem::path outputDir;  // absolute, or empty: each document beside its deck
  // Files the walks passed over because they are not presentations (by their names).
  std::size_t notPresentations = 0;
  // Symbolic links the walks passed over: without -L, or leading out of the walked tree.
  std::size_t linksPassedOver = 0;
  // The folder holding a presentation read from standard input ("-"), removed with the
  // batch's last copy.
  std::shared_ptr<const std::filesystem::path> standardInput;
};

// The file-system object's answer, as a drop uses it: the extension in upper case is PPT.
bool isPresentationName(const std::string& path);
// The converter's wider test, which walks use: the extension is PPT, PPS (a show) or POT (a
// template), or one of the PowerPoint 2007 and later family's (PPTX, PPTM, PPSX, PPSM, POTX,
// POTM), in any case.
bool isConvertibleName(const std::string& path);
// A file named directly is also taken by its content: a zip package whose main part is a
// presentation, whatever its name.
bool isPresentationPackage(const std::filesystem::path& path);


Batch collectJobs(const Options& options);

// Makes the folders the documents go into (only with an output folder); a job whose folder
// cannot be made, or lies outside the output folder through a symbolic link, is refused
// with the reason.
void makeDocumentFolders(Batch& batch);

}  // namespace plexidune::convert
