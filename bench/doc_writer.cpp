// How fast the .doc writer saves a large document (10 000 paragraphs and 100 tables at
// scale 1) and how much memory it takes at its peak, as the document grows.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "formats/doc/document_writer.h"

namespace {

// Heap use is counted by replacing the global allocator; the peak is what a save needs
// on top of the model it is given.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* allocate(std::size_t size) {
  auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
  if (!block) throw std::bad_alloc();
  *block = size;
  const std::size_t live = liveBytes += size;
  for (std::size_t peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
  }
  return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void release(void* p) {
  if (!p) return;
  auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(p) - sizeof(std::max_align_t));
  liveBytes -= *block;
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {
using namespace plexidune::formats::doc;

std::u16string number(int n) {
  std::u16string out;
  for (char c : std::to_string(n)) out.push_back(static_cast<char16_t>(c));
  return out;
}

// Slide-like text: short titles and bullet lines, some Chinese, a table every 100
// paragraphs with a merged header.
Document sample(int scale) {
  Document d;
  d.blocks.clear();
  for (int i = 0; i < 10000 * scale; ++i) {
    std::u16string text = u"Slide " + number(i / 10) + u", line " + number(i % 10) +
                          u": the quarterly figures rose\tas planned";
    if (i % 5 == 0) text += u" 季度数据按计划增长";
    d.blocks.push_back(Paragraph{text});
    if (i % 100 == 99) {
      Table t{5, 4, {}};
      t.cells.push_back({0, 0, 1, 4, {{u"Quarterly results"}}});
      for (int r = 1; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
          t.cells.push_back({r, c, 1, 1, {{u"Cell " + number(r) + u"," + number(c)}}});
      d.blocks.push_back(t);
    }
  }
  d.blocks.push_back(Paragraph{});
  return d;
}

void BM_WriteDocument(benchmark::State& state) {
  const Document document = sample(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t before = liveBytes;
    peakBytes = before;
    std::vector<std::byte> out = writeDocument(document).value();
    bytes = out.size();
    peak = peakBytes - before;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_output_byte"] = static_cast<double>(peak) / static_cast<double>(bytes);
}
BENCHMARK(BM_WriteDocument)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
