// Making the objects an application hands to its clients. A late-bound client fetches each
// link of a member path afresh, calls it and drops it, thousands of times in one run, so the
// memory of a dropped object is kept for the next object of its size instead of going back
// to the heap and being asked for again at once.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace plexidune::automation {
namespace detail {

// The blocks of one size this thread keeps for reuse. It has no destructor of its own, so it
// can still be reached while the thread ends: objects released then (by the destructors of
// statics) go straight back to the heap.
template <std::size_t Size>
struct KeptBlocks {
  static constexpr std::size_t kMost = 16;
  void* blocks[kMost];
  std::size_t count;
  bool closed;  // the thread is ending: keep nothing more
};

template <std::size_t Size>
KeptBlocks<Size>& keptBlocks() {
  thread_local KeptBlocks<Size> kept{};
  // Hands the kept blocks back to the heap when the thread ends.
  struct Release {
    ~Release() {
      KeptBlocks<Size>& blocks = keptBlocks<Size>();
      while (blocks.count > 0) ::operator delete(blocks.blocks[--blocks.count]);
      blocks.closed = true;
    }
  };
  thread_local Release release;
  (void)release;
  return kept;
}

}  // namespace detail

// An allocator whose single-element blocks come from, and go back to, the blocks kept: for
// the short lists the objects hold (a selection of one shape, mostly).
template <typename T>
struct RecyclingAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  RecyclingAllocator() = default;
  template <typename U>
  RecyclingAllocator(const RecyclingAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n == 1) {
      detail::KeptBlocks<sizeof(T)>& kept = detail::keptBlocks<sizeof(T)>();
      if (kept.count > 0) return static_cast<T*>(kept.blocks[--kept.count]);
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (n == 1) {
      detail::KeptBlocks<sizeof(T)>& kept = detail::keptBlocks<sizeof(T)>();
      if (!kept.closed && kept.count < detail::KeptBlocks<sizeof(T)>::kMost) {
        kept.blocks[kept.count++] = p;
        return;
      }
    }
    ::operator delete(p);
  }
  template <typename U>
  bool operator==(const RecyclingAllocator<U>&) const {
    return true;
  }
};

// A new object shared as std::make_shared shares it, its memory taken from the blocks kept.
template <typename T, typename... Args>
std::shared_ptr<T> makeObject(Args&&... args) {
  return std::allocate_shared<T>(RecyclingAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace plexidune::automation
