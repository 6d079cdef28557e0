// Turns presentations into seeds for ppt95_document_fuzz: the PowerPoint Document stream of
// each file PowerPoint 95 saved, whole, and again without the document's environment (its
// pictures, fonts and styles, most of the stream), so that the slides are within a short
// input's reach.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/cfb/compound_file_reader.h"
#include "formats/ppt/powerpoint95_record.h"

namespace {

using namespace plexidune::formats;

void put32(std::vector<std::byte>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = std::byte((value >> (8 * i)) & 0xFF);
}

// The stream's outermost container and its document, without the environment.
std::vector<std::byte> withoutEnvironment(Bytes stream) {
  constexpr std::uint32_t kFile = 3, kDocument = 1000, kEnvironment = 1010;
  ppt::Record95Reader top(stream);
  auto file = top.next();
  if (!file || file->type != kFile) return {};
  auto document = ppt::findChild95(file->body, kDocument);
  if (!document) return {};
  std::vector<std::byte> out(stream.begin(), stream.begin() + 16);  // the file's header
  const auto documentHeader = file->body.subspan(document->offset, 16);
  out.insert(out.end(), documentHeader.begin(), documentHeader.end());
  ppt::Record95Reader children(document->body);
  while (auto child = children.next()) {
    if (child->type == kEnvironment) continue;
    const auto whole = document->body.subspan(child->offset, 16 + child->body.size());
    out.insert(out.end(), whole.begin(), whole.end());
  }
  put32(out, 24, static_cast<std::uint32_t>(out.size() - 32));  // the document's length
  put32(out, 8, static_cast<std::uint32_t>(out.size() - 16));   // the file's
  return out;
}

void write(const std::string& name, Bytes bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: ppt95_seeds OUTPUT-FOLDER PRESENTATION.ppt...\n";
    return 2;
  }
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
    auto file = cfb::CompoundFileReader::open(
        Bytes(reinterpret_cast<const std::byte*>(raw.data()), raw.size()));
    if (!file) continue;
    // PowerPoint 95's Current User is the user's name after its length, nothing more.
    auto user = file->findPath(u"Current User");
    if (!user || *user == cfb::CompoundFileReader::kNoEntry) continue;
    auto userBytes = file->read(*user);
    if (!userBytes || userBytes->bytes().size() < 4) continue;
    std::uint32_t length = 0;
    std::memcpy(&length, userBytes->bytes().data(), 4);
    if (length != userBytes->bytes().size() - 4) continue;
    auto document = file->findPath(u"PowerPoint Document");
    if (!document || *document == cfb::CompoundFileReader::kNoEntry) continue;
    auto stream = file->read(*document);
    if (!stream) continue;
    const std::string stem = std::string(argv[1]) + "/seed-" + std::to_string(i - 1);
    write(stem, stream->bytes());
    ++written;
    const std::vector<std::byte> compact = withoutEnvironment(stream->bytes());
    if (!compact.empty()) {
      write(stem + "-compact", Bytes(compact));
      ++written;
    }
  }
  std::cout << written << " seeds written\n";
  return 0;
}
