// The 2007+ reader's peak memory against the parts it reads (the target: at most 3 times
// their inflated size plus 20 MB; pictures and media are never inflated).
//   bench_pptx_memory DECK.pptx          read a deck, say what it cost
//   bench_pptx_memory --make N OUT.pptx  write a generated deck of N slides
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "formats/pptx/presentation_reader.h"
#include "pptx_deck.h"

namespace {

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace plexidune;
  if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
    const auto deck = bench::generatedDeck(std::atoi(argv[2]));
    std::ofstream(argv[3], std::ios::binary)
        .write(reinterpret_cast<const char*>(deck.data()),
               static_cast<std::streamsize>(deck.size()));
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DECK.pptx | --make N OUT.pptx\n", argv[0]);
    return 2;
  }
  const auto file = bench::loadFile(argv[1]);
  const long before = peakKilobytes();
  formats::pptx::ReadStatistics statistics;
  auto model =
      formats::pptx::readPresentation(formats::Bytes(file.data(), file.size()), {}, &statistics);
  const long after = peakKilobytes();
  const double read = static_cast<double>(statistics.bytesInflated) / (1 << 20);
  const double grown = static_cast<double>(after - before) / 1024;
  const double allowed = 3 * read + 20;
  std::printf(
      "%s: %s, %zu slides; package %.1f MB, parts read %.1f MB; peak memory grew "
      "%.1f MB (allowed %.1f MB): %s\n",
      argv[1], model.ok() ? "read" : model.error().message.c_str(),
      model.ok() ? model->slides.size() : 0, static_cast<double>(file.size()) / (1 << 20), read,
      grown, allowed, grown <= allowed ? "within" : "OVER");
  return grown <= allowed ? 0 : 1;
}
