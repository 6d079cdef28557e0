// The formats of --to, and the one document of --stdout.
#include "convert/output_format.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace plexidune::convert {

namespace fs = std::filesystem;

std::optional<conversion::DocumentFormat> documentFormat(const std::string& to) {
  return conversion::documentFormatNamed(to);
}


bool StandardOutputDocument::prepare(Batch& batch, std::string& why) {
  std::error_code ec;
  const fs::path temporary = fs::temp_directory_path(ec);
  if (ec) {
    why = "no temporary folder for the document (" + ec.message() + ")";
    return false;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = temporary / ("plexidune-" + std::to_string(random()));
    if (fs::create_directory(folder, ec)) {
      folder_ = folder;
      break;
    }
  }
  if (folder_.empty()) {
    why = "the document's temporary folder cannot be made in " + temporary.string() +
          (ec ? " (" + ec.message() + ")" : "");
    return false;
  }
  for (Job& job : batch.jobs) {
    document_ = folder_ / job.document.filename();
    job.document = document_;
    job.besideInput = false;
  }
  return true;
}

bool StandardOutputDocument::send(std::string& why) {
  std::string bytes;
  {
    std::ifstream in(document_, std::ios::binary);
    if (!in) {
      why = "the document cannot be read back from " + document_.string();
      return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
      why = "the document cannot be read back from " + document_.string();
      return false;
    }
  }
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
  folder_.clear();
#ifdef _WIN32
  // The document's bytes as they are: no line end of it made CR LF a second time.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    why = "standard output cannot be written";
    return false;
  }
  return true;
}

StandardOutputDocument::~StandardOutputDocument() {
  if (folder_.empty()) return;
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

}  // namespace plexidune::convert
