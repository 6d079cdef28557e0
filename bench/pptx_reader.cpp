// How fast the 2007+ reader turns the pptx/ corpus into models, against merely inflating
// the parts it reads (the target: within 3 times that), and how its time grows with a
// generated deck's slides (the target: linear, up to 10,000 slides).
#include <benchmark/benchmark.h>

#include "formats/pptx/presentation_reader.h"
#include "pptx_deck.h"

namespace {

using namespace plexidune;

const std::vector<std::vector<std::byte>>& decks() {
  static const auto loaded = bench::corpusDecks(PLEXIDUNE_CORPUS_DIR);
  return loaded;
}

// The parts the reader reads of each deck (none for one it refuses).
const std::vector<std::vector<std::string>>& partsRead() {
  static const auto parts = [] {
    std::vector<std::vector<std::string>> out;
    for (const auto& deck : decks()) {
      formats::pptx::ReadStatistics statistics;
      (void)formats::pptx::readPresentation(formats::Bytes(deck.data(), deck.size()), {},
                                            &statistics);
      out.push_back(statistics.partsRead);
    }
    return out;
  }();
  return parts;
}

void ReadPptxCorpus(benchmark::State& state) {
  if (decks().empty()) {
    state.SkipWithError("the pptx corpus is not beside the ppt one");
    return;
  }
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& deck : decks()) {
      formats::pptx::ReadStatistics statistics;
      auto model = formats::pptx::readPresentation(formats::Bytes(deck.data(), deck.size()), {},
                                                   &statistics);
      benchmark::DoNotOptimize(model);
      bytes += static_cast<std::int64_t>(statistics.bytesInflated);
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["decks"] = static_cast<double>(decks().size());
}
BENCHMARK(ReadPptxCorpus)->Unit(benchmark::kMillisecond);

void InflatePartsRead(benchmark::State& state) {
  const auto& parts = partsRead();
  std::int64_t bytes = 0;
  for (auto _ : state)
    for (std::size_t i = 0; i < decks().size(); ++i)
      bytes += static_cast<std::int64_t>(bench::inflateParts(decks()[i], parts[i]));
  state.SetBytesProcessed(bytes);
}
BENCHMARK(InflatePartsRead)->Unit(benchmark::kMillisecond);

void ReadGeneratedDeck(benchmark::State& state) {
  const auto deck = bench::generatedDeck(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto model = formats::pptx::readPresentation(formats::Bytes(deck.data(), deck.size()));
    if (!model.ok()) {
      state.SkipWithError(model.error().message.c_str());
      return;
    }
    benchmark::DoNotOptimize(model->slides.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadGeneratedDeck)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
