// libFuzzer entry: the input is a package's parts, each as its name, a NUL, its bytes and a
// NUL, made into a sound zip archive before the whole 2007+ reader reads it. Mutating raw
// archives mostly breaks their checksums; this way the mutations reach the relationships,
// content types, slide lists, layouts, notes and comments (seeded with the corpus's decks,
// cut into parts by fuzz/run.sh).
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/pptx/presentation_reader.h"

namespace {

std::vector<std::byte> packageOf(std::string_view input) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  std::vector<std::byte> out;
  if (!archive) {
    zip_source_free(buffer);
    return out;
  }
  while (!input.empty()) {
    auto nameEnd = input.find('\0');
    if (nameEnd == std::string_view::npos) break;
    std::string name(input.substr(0, nameEnd));
    input.remove_prefix(nameEnd + 1);
    auto bytesEnd = input.find('\0');
    std::string_view bytes = input.substr(0, bytesEnd);
    input.remove_prefix(bytesEnd == std::string_view::npos ? input.size() : bytesEnd + 1);
    zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    // Stored, not deflated: the inflating is libzip's, and deflating every input is slow.
    zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_OVERWRITE);
    if (index < 0)
      zip_source_free(data);
    else
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(buffer);
    return out;
  }
  zip_stat_t stat;
  if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    out.resize(stat.size);
    zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plexidune::formats;
  const auto package = packageOf(std::string_view(reinterpret_cast<const char*>(data), size));
  if (package.empty()) return 0;
  auto result = pptx::readPresentation(Bytes(package.data(), package.size()));
  if (result.ok()) {
    std::size_t characters = 0;
    for (const auto& slide : result->slides) {
      for (const auto& shape : slide.shapes) characters += shape.text.size();
      for (const auto& shape : slide.masterShapes) characters += shape.text.size();
      for (const auto& comment : slide.comments) characters += comment.author.size();
    }
    (void)characters;
  }
  return 0;
}
