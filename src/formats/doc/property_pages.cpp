// Fills a page from both ends: run boundaries and offsets grow from the front, the
// properties from the back, and a property shared by runs of one page is stored once.
#include "formats/doc/property_pages.h"

#include <array>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "formats/common/byte_writer.h"

namespace plexidune::formats::doc {
namespace {

constexpr std::size_t kPageSize = 512;

struct PageKind {
  std::size_t entrySize;  // bytes per run after its fc: an offset, plus the PHE for paragraphs
  std::size_t maxRuns;
};
constexpr PageKind kCharacterKind{1, 0x65};
constexpr PageKind kParagraphKind{13, 0x1D};

// A property as it sits in a page: for characters its size byte and sprms, for
// paragraphs a size counted in words (or a zero and the count when it is even).
std::vector<std::uint8_t> encodeCharacter(const std::vector<std::uint8_t>& grpprl) {
  std::vector<std::uint8_t> out;
  out.reserve(grpprl.size() + 1);
  out.push_back(static_cast<std::uint8_t>(grpprl.size()));
  out.insert(out.end(), grpprl.begin(), grpprl.end());
  return out;
}
std::vector<std::uint8_t> encodeParagraph(const std::vector<std::uint8_t>& grpprl) {
  std::vector<std::uint8_t> out;
  out.reserve(grpprl.size() + 2);
  if (grpprl.size() % 2 == 1) {
    out.push_back(static_cast<std::uint8_t>((grpprl.size() + 1) / 2));
  } else {
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(grpprl.size() / 2));
  }
  out.insert(out.end(), grpprl.begin(), grpprl.end());
  return out;
}

// Where the pages' bytes go: into the result's bytes, into a span the caller holds, out
// page by page as each is done, or nowhere (a plan: each page is made in a scratch page and
// let go).
enum class PageBytes { Kept, Written, Streamed, Dropped };
using PageOut = std::function<void(std::span<const std::byte> page)>;

class PageBuilder {
 public:
  PageBuilder(PageKind kind, std::uint32_t firstFc, PropertyPages& out,
              PageBytes where = PageBytes::Kept, std::span<std::byte> into = {},
              const PageOut* pageOut = nullptr)
      : kind_(kind), out_(out), where_(where), into_(into), pageOut_(pageOut) {
    start(firstFc);
  }

  void add(std::uint32_t endFc, std::uint32_t property, const std::vector<std::uint8_t>& encoded) {
    if (!fits(property, encoded)) {
      flush();
      start(fcs_.back());
    }
    auto found = offsets_.find(property);
    std::uint8_t offset;
    if (found != offsets_.end()) {
      offset = found->second;
    } else {
      top_ = (top_ - encoded.size()) & ~std::size_t{1};
      std::memcpy(page_ + top_, encoded.data(), encoded.size());
      offset = static_cast<std::uint8_t>(top_ / 2);
      offsets_.emplace(property, offset);
    }
    fcs_.push_back(endFc);
    runOffsets_.push_back(offset);
  }

  void finish() {
    if (!runOffsets_.empty()) flush();
    if (out_.pageFcs.empty()) out_.pageFcs.push_back(fcs_.front());
    out_.pageFcs.push_back(fcs_.back());
  }

 private:
  void start(std::uint32_t firstFc) {
    const std::size_t at = kPageSize * started_++;
    if (where_ == PageBytes::Kept) {
      out_.bytes.resize(out_.bytes.size() + kPageSize);
      page_ = reinterpret_cast<std::uint8_t*>(out_.bytes.data() + out_.bytes.size() - kPageSize);
    } else if (where_ == PageBytes::Written && at + kPageSize <= into_.size()) {
      page_ = reinterpret_cast<std::uint8_t*>(into_.data() + at);
    } else {
      scratch_.fill(0);
      page_ = scratch_.data();
    }
    fcs_.assign(1, firstFc);
    runOffsets_.clear();
    offsets_.clear();
    top_ = kPageSize - 1;  // the last byte holds the run count
  }

  bool fits(std::uint32_t property, const std::vector<std::uint8_t>& encoded) const {
    const std::size_t runs = runOffsets_.size() + 1;
    if (runs > kind_.maxRuns) return false;
    const std::size_t front = 4 * (runs + 1) + kind_.entrySize * runs;
    std::size_t top = top_;
    if (!offsets_.contains(property)) {
      if (encoded.size() > top) return false;
      top = (top - encoded.size()) & ~std::size_t{1};
    }
    return front <= top;
  }

  void flush() {
    const std::size_t runs = runOffsets_.size();
    for (std::size_t i = 0; i < fcs_.size(); ++i) putLittleEndian(page_ + 4 * i, fcs_[i]);
    for (std::size_t i = 0; i < runs; ++i)
      page_[4 * (runs + 1) + kind_.entrySize * i] = runOffsets_[i];  // PHE stays zero
    page_[kPageSize - 1] = static_cast<std::uint8_t>(runs);
    out_.pageFcs.push_back(fcs_.front());
    if (where_ == PageBytes::Streamed && pageOut_)
      (*pageOut_)(std::as_bytes(std::span<const std::uint8_t>(page_, kPageSize)));
  }

  PageKind kind_;
  PropertyPages& out_;
  PageBytes where_;
  std::span<std::byte> into_;
  const PageOut* pageOut_;
  std::size_t started_ = 0;
  std::array<std::uint8_t, kPageSize> scratch_{};
  std::uint8_t* page_ = nullptr;
  std::vector<std::uint32_t> fcs_;
  std::vector<std::uint8_t> runOffsets_;
  std::unordered_map<std::uint32_t, std::uint8_t> offsets_;
  std::size_t top_ = 0;
};

// The runs come one at a time from `runs`; `runCount` (a guess is enough) sizes the result.
PropertyPages build(PageKind kind, std::uint32_t firstFc, const RunSource& runs,
                    std::size_t runCount, const std::vector<std::vector<std::uint8_t>>& properties,
                    std::vector<std::uint8_t> (*encode)(const std::vector<std::uint8_t>&),
                    PageBytes where = PageBytes::Kept, std::span<std::byte> into = {},
                    const PageOut* pageOut = nullptr) {
  std::vector<std::vector<std::uint8_t>> encoded;
  encoded.reserve(properties.size());
  for (const auto& p : properties) encoded.push_back(encode(p));
  PropertyPages out;
  // Pages fill up to their count of runs unless their properties fill them first (only
  // large table rows do): room for that many saves copying a large document's pages as
  // they grow.
  const std::size_t pages = runCount / kind.maxRuns + 1;
  if (where == PageBytes::Kept) out.bytes.reserve(pages * kPageSize);
  out.pageFcs.reserve(pages + 1);
  PageBuilder builder(kind, firstFc, out, where, into, pageOut);
  runs([&](const PropertyRun& run) {
    if (run.property < encoded.size())
      builder.add(firstFc + 2 * run.endCp, run.property, encoded[run.property]);
  });
  builder.finish();
  return out;
}

RunSource eachOf(const std::vector<PropertyRun>& runs) {
  return [&runs](const EachRun& each) {
    for (const PropertyRun& run : runs) each(run);
  };
}

}  // namespace

PropertyPages characterPages(std::uint32_t firstFc, const std::vector<PropertyRun>& runs,
                             const std::vector<std::vector<std::uint8_t>>& properties) {
  return build(kCharacterKind, firstFc, eachOf(runs), runs.size(), properties, encodeCharacter);
}

PropertyPages paragraphPages(std::uint32_t firstFc, const std::vector<PropertyRun>& runs,
                             const std::vector<std::vector<std::uint8_t>>& properties) {
  return build(kParagraphKind, firstFc, eachOf(runs), runs.size(), properties, encodeParagraph);
}

PropertyPages paragraphPagePlan(std::uint32_t firstFc, const RunSource& runs, std::size_t runCount,
                                const std::vector<std::vector<std::uint8_t>>& properties) {
  return build(kParagraphKind, firstFc, runs, runCount, properties, encodeParagraph,
               PageBytes::Dropped);
}

void writeParagraphPages(std::uint32_t firstFc, const RunSource& runs,
                         const std::vector<std::vector<std::uint8_t>>& properties,
                         std::span<std::byte> into) {
  build(kParagraphKind, firstFc, runs, 0, properties, encodeParagraph, PageBytes::Written, into);
}

void writeParagraphPages(std::uint32_t firstFc, const RunSource& runs,
                         const std::vector<std::vector<std::uint8_t>>& properties, std::size_t size,
                         cfb::StreamOutput& out) {
  // As many whole pages as the span of that size would hold, the rest left to the caller.
  std::size_t written = 0;
  const PageOut pageOut = [&](std::span<const std::byte> page) {
    if (written + page.size() > size) return;
    out.put(page);
    written += page.size();
  };
  build(kParagraphKind, firstFc, runs, 0, properties, encodeParagraph, PageBytes::Streamed, {},
        &pageOut);
}

}  // namespace plexidune::formats::doc
