// libFuzzer entry for password-protected files: the bytes go through the presentation reader
// and the package decryption with the passwords that open the seeds, so that a damaged file
// whose password is right is decrypted and read; each must end in a result or an error.
#include <cstddef>
#include <cstdint>

#include "formats/cfb/compound_file_reader.h"
#include "formats/crypto/encrypted_package.h"
#include "formats/ppt/presentation_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plexidune::formats;
  const Bytes bytes(reinterpret_cast<const std::byte*>(data), size);
  auto presentation = ppt::readPresentation(bytes, {}, {u"hello", u"password"});
  if (presentation.ok()) {
    std::size_t characters = 0;
    for (const auto& slide : presentation->slides)
      for (const auto& shape : slide.shapes) characters += shape.text.size();
    (void)characters;
  }
  if (auto file = cfb::CompoundFileReader::open(bytes); file.ok()) {
    auto package = crypto::decryptPackage(*file, {u"hello"});
    if (package.ok()) (void)package->size();
  }
  return 0;
}
