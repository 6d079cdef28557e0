// Reading a package through libzip, from memory: the central directory gives every part's
// name and declared sizes before anything is inflated, so a part that would cost too much
// is refused before its first byte is inflated.
#include "formats/pptx/package.h"

#include <zip.h>

#include <algorithm>

namespace plexidune::formats::pptx {

namespace {

Error damaged(const std::string& what) { return fail("the file is damaged: " + what); }

std::string megabytes(std::uint64_t bytes) {
  return std::to_string((bytes + (std::uint64_t{1} << 19)) >> 20) + " MB";
}

std::string libzipError(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  std::transform(text.begin(), text.begin() + std::min<std::size_t>(1, text.size()), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

struct Package::Impl {
  zip_t* archive = nullptr;
  ~Impl() {
    if (archive) zip_discard(archive);  // read-only: nothing to write back
  }
};

std::string foldPartName(std::string_view partName) {
  std::string folded(partName);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

std::string partNameOfEntry(std::string_view name) {
  if (name.empty() || name.front() == '/') return {};
  std::string part = "/";
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == ".." ||
        segment.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos)
      return {};
    if (part.size() > 1) part += '/';
    part += segment;
    start = end + 1;
  }
  return part;
}

bool looksLikeZip(Bytes head) {
  return head.size() >= 4 && head[0] == std::byte{'P'} && head[1] == std::byte{'K'} &&
         ((head[2] == std::byte{3} && head[3] == std::byte{4}) ||  // an entry
          (head[2] == std::byte{5} && head[3] == std::byte{6}) ||  // an empty archive
          (head[2] == std::byte{7} && head[3] == std::byte{8}));   // a spanned archive
}

Package::Package(std::unique_ptr<Impl> impl, const PackageLimits& limits, std::uint64_t size)
    : impl_(std::move(impl)), limits_(limits) {
  totalCap_ =
      std::min(limits.largestTotal, limits.totalAllowance + limits.totalPerPackageByte * size);
}

Package::~Package() = default;

Result<std::unique_ptr<Package>> Package::open(Bytes bytes, const PackageLimits& limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    std::string why = libzipError(&error);
    zip_error_fini(&error);
    return damaged("its zip archive cannot be read (" + why + ")");
  }
  auto impl = std::make_unique<Impl>();
  impl->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!impl->archive) {
    zip_source_free(source);
    const int code = zip_error_code_zip(&error);
    std::string why = libzipError(&error);
    zip_error_fini(&error);
    if (code == ZIP_ER_EXISTS) return damaged("a part is stored twice in its zip archive");
    if (code == ZIP_ER_NOZIP)
      return damaged(
          "its zip archive has no directory of its entries (it is cut short or "
          "overwritten at its end)");
    if (code == ZIP_ER_INCONS)
      return damaged("its zip archive is inconsistent (its entries and its directory disagree)");
    return damaged("its zip archive cannot be read (" + why + ")");
  }
  zip_error_fini(&error);

  std::unique_ptr<Package> package(new Package(std::move(impl), limits, bytes.size()));
  const zip_int64_t count = zip_get_num_entries(package->impl_->archive, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.mostEntries)
    return damaged("its zip archive claims " + std::to_string(count) + " entries");
  package->entries_.reserve(static_cast<std::size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw =
        zip_get_name(package->impl_->archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!raw) return damaged("zip entry " + std::to_string(i) + " has no name");
    std::string_view name(raw);
    if (name.ends_with('/')) continue;  // a folder, which names no part
    std::string part = partNameOfEntry(name);
    if (part.empty())
      return damaged("its zip entry \"" + std::string(name) +
                     "\" names no part inside the package (an empty, relative or absolute path)");
    if (!package->entries_.emplace(foldPartName(part), static_cast<std::uint64_t>(i)).second)
      return damaged("the part " + part + " is stored twice in its zip archive");
  }
  return package;
}

bool Package::has(std::string_view partName) const {
  return entries_.contains(foldPartName(partName));
}

Result<std::string> Package::read(std::string_view partName) {
  auto found = entries_.find(foldPartName(partName));
  if (found == entries_.end()) return damaged("the part " + std::string(partName) + " is missing");
  const std::string name(partName);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(impl_->archive, found->second, 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
    return damaged("the zip entry of " + name + " cannot be read");
  if (stat.encryption_method != ZIP_EM_NONE)
    return damaged("the part " + name + " is encrypted inside the zip archive");
  const std::uint64_t size = stat.size;
  if (size > limits_.largestPart)
    return damaged("the part " + name + " declares " + megabytes(size) + ", more than any part " +
                   "of a presentation needs (" + megabytes(limits_.largestPart) + ")");
  if (size > limits_.ratioFloor &&
      size / std::max<std::uint64_t>(stat.comp_size, 1) > limits_.largestRatio)
    return damaged("the part " + name + " would inflate " + std::to_string(stat.comp_size) +
                   " bytes to " + megabytes(size) + ", a ratio no real part has (a zip bomb)");
  if (bytesRead_ + size > totalCap_)
    return damaged("its parts inflate to more than " + megabytes(totalCap_) +
                   ", far more than a package of its size holds (a zip bomb)");

  zip_file_t* file = zip_fopen_index(impl_->archive, found->second, 0);
  if (!file) return damaged("the part " + name + " cannot be inflated");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::uint64_t got = 0;
  while (got < size) {
    zip_int64_t n = zip_fread(file, bytes.data() + got, size - got);
    if (n <= 0) break;
    got += static_cast<std::uint64_t>(n);
  }
  // One byte more shows a part that inflates beyond what it declares; reaching the end
  // has the library check the part's checksum.
  char extra = 0;
  const zip_int64_t more = got == size ? zip_fread(file, &extra, 1) : 0;
  zip_error_t* error = zip_file_get_error(file);
  const bool failed = zip_error_code_zip(error) != ZIP_ER_OK;
  std::string why = failed ? libzipError(error) : std::string();
  zip_fclose(file);
  if (more > 0)
    return damaged("the part " + name + " inflates to more than the " + std::to_string(size) +
                   " bytes its zip entry declares");
  if (failed || more < 0) return damaged("the part " + name + " cannot be inflated (" + why + ")");
  if (got != size)
    return damaged("the part " + name + " inflates to " + std::to_string(got) +
                   " bytes, fewer than the " + std::to_string(size) + " its zip entry declares");
  bytesRead_ += size;
  partsRead_.push_back(name);
  return bytes;
}

}  // namespace plexidune::formats::pptx
