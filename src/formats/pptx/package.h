// A zip package of parts, as Office's XML formats store a document: its parts found by
// name, each inflated only when asked for and never beyond what its entry declares, and
// hostile archives refused with the reason (bombs, duplicate or escaping names).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/common/byte_cursor.h"
#include "formats/common/result.h"

namespace plexidune::formats::pptx {

// What a package may cost at most.
struct PackageLimits {
  std::uint64_t largestPart = std::uint64_t{256} << 20;
  // Inflated bytes for each compressed byte, for parts large enough to matter (deflate
  // itself reaches about 1000; XML that Office writes stays well under 100).
  std::uint64_t largestRatio = 400;
  std::uint64_t ratioFloor = std::uint64_t{1} << 20;
  // All the parts read together: a fixed allowance, plus a multiple of the package's size.
  std::uint64_t totalAllowance = std::uint64_t{64} << 20;
  std::uint64_t totalPerPackageByte = 200;
  std::uint64_t largestTotal = std::uint64_t{1} << 30;
  std::uint64_t mostEntries = 1'000'000;
};

class Package {
 public:
  // A package held in memory; the bytes must outlive the package.
  static Result<std::unique_ptr<Package>> open(Bytes bytes, const PackageLimits& limits = {});
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // Part names are absolute ("/ppt/presentation.xml") and compared as Office compares
  // them, without regard to ASCII case.
  bool has(std::string_view partName) const;
  // The part's bytes, inflated; a refusal says which part and why.
  Result<std::string> read(std::string_view partName);
  // How many inflated bytes the reads so far have produced, and of which parts.
  std::uint64_t bytesRead() const { return bytesRead_; }
  const std::vector<std::string>& partsRead() const { return partsRead_; }

 private:
  struct Impl;
  Package(std::unique_ptr<Impl> impl, const PackageLimits& limits, std::uint64_t size);
  std::unique_ptr<Impl> impl_;
  PackageLimits limits_;
  std::uint64_t totalCap_ = 0;
  std::uint64_t bytesRead_ = 0;
  std::vector<std::string> partsRead_;
  std::unordered_map<std::string, std::uint64_t> entries_;  // folded name -> zip index
};

// The name folded as part names are compared.
std::string foldPartName(std::string_view partName);

// A zip entry's name as a part name ("/ppt/slides/slide1.xml"), or empty when the name
// cannot name a part: empty segments, "." or "..", a backslash, a drive or a NUL.
std::string partNameOfEntry(std::string_view entryName);

// True when the bytes begin as a zip archive does.
bool looksLikeZip(Bytes head);

}  // namespace plexidune::formats::pptx
