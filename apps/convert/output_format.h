// The formats the converter saves its documents in (--to), and where one document goes when
// it is asked for on standard output (--stdout).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "conversion/document_format.h"
#include "convert/inputs.h"

namespace plexidune::convert {

// The format --to names (doc, docx, txt, html, odt, md), as SaveAs is asked for it; none for
// a name that is not one of them.
std::optional<conversion::DocumentFormat> documentFormat(const std::string& to);


// The one document of a --stdout run: saved into a folder of its own under the temporary
// folder, copied to standard output once converted, then removed with its folder.
class StandardOutputDocument {
 public:
  // Points the batch's one job at the temporary folder; false (with the reason in `why`)
  // when that folder cannot be made.
  bool prepare(Batch& batch, std::string& why);
  // Copies the document to standard output; false when it cannot be read or written. The
  // document and its folder are gone before the first byte is written, so that a reader
  // that stops early (`| head`, which ends the program with SIGPIPE) leaves nothing behind.
  bool send(std::string& why);
  ~StandardOutputDocument();

 private:
  std::filesystem::path folder_;
  std::filesystem::path document_;
};

}  // namespace plexidune::convert
