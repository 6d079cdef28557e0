// Turns presentations into seeds for ppt_edit_chain_fuzz: each file's PowerPoint Document
// stream behind the four bytes of its Current User's edit offset.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/cfb/compound_file_reader.h"

int main(int argc, char** argv) {
  using namespace plexidune::formats;
  if (argc < 2) {
    std::cerr << "usage: ppt_edit_chain_seeds OUTPUT-FOLDER PRESENTATION.ppt...\n";
    return 2;
  }
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
    auto file = cfb::CompoundFileReader::open(
        Bytes(reinterpret_cast<const std::byte*>(raw.data()), raw.size()));
    if (!file) continue;
    auto document = file->findPath(u"PowerPoint Document");
    if (!document || *document == cfb::CompoundFileReader::kNoEntry) continue;
    auto stream = file->read(*document);
    if (!stream) continue;
    // The offset sits 16 bytes into the Current User stream: record header, size, token.
    std::byte offset[4] = {std::byte{0xFF}, std::byte{0xFF}, std::byte{0xFF}, std::byte{0xFF}};
    auto user = file->findPath(u"Current User");
    if (user && *user != cfb::CompoundFileReader::kNoEntry)
      if (auto bytes = file->read(*user); bytes && bytes->bytes().size() >= 20)
        std::memcpy(offset, bytes->bytes().data() + 16, 4);
    std::ofstream out(std::string(argv[1]) + "/seed-" + std::to_string(i - 1), std::ios::binary);
    out.write(reinterpret_cast<const char*>(offset), 4);
    out.write(reinterpret_cast<const char*>(stream->bytes().data()),
              static_cast<std::streamsize>(stream->bytes().size()));
    ++written;
  }
  std::cout << written << " seeds written\n";
  return 0;
}
