// libzip writes into a buffer source kept past the archive's close, whose bytes are then
// read back out.
#include "formats/package/zip_writer.h"

#include <zip.h>

#include <ctime>
#include <memory>

namespace plexidune::formats::package {
namespace {

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

Error zipError(const std::string& what, zip_error_t* error) {
  return fail("the package could not be written (" + what + ": " + zip_error_strerror(error) + ")");
}

}  // namespace

std::int64_t zipTime(std::uint64_t filetime) {
  constexpr std::int64_t k1980 = 315532800;
  constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
  const auto seconds = static_cast<std::int64_t>(filetime / 10'000'000) - kSecondsFrom1601To1970;
  return seconds < k1980 ? k1980 : seconds;
}

Result<std::vector<std::byte>> writeZip(const std::vector<Part>& parts, std::int64_t modified) {
  zip_error_t error;
  zip_error_init(&error);
  struct ErrorEnd {
    zip_error_t* e;
    ~ErrorEnd() { zip_error_fini(e); }
  } errorEnd{&error};

  Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) return zipError("buffer", &error);
  zip_source_keep(buffer.get());  // the archive's close would free it otherwise
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer.get());  // the keep above
    return zipError("open", &error);
  }
  auto discard = [&](const std::string& what) {
    Error e =
        fail("the package could not be written (" + what + ": " + zip_strerror(archive) + ")");
    zip_discard(archive);
    return e;
  };
  for (const Part& part : parts) {
    zip_source_t* data = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
    if (!data) return discard(part.name);
    const zip_int64_t index = zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      return discard(part.name);
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, entry, part.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 0) != 0 ||
        zip_file_set_mtime(archive, entry, static_cast<time_t>(modified), 0) != 0)
      return discard(part.name);
  }
  if (zip_close(archive) != 0) return discard("close");

  zip_stat_t stat;
  if (zip_source_stat(buffer.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      zip_source_open(buffer.get()) != 0)
    return zipError("read", zip_source_error(buffer.get()));
  std::vector<std::byte> bytes(static_cast<std::size_t>(stat.size));
  const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  if (read < 0 || static_cast<std::size_t>(read) != bytes.size())
    return zipError("read", zip_source_error(buffer.get()));
  return bytes;
}

}  // namespace plexidune::formats::package
