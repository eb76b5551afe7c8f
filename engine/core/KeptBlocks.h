// Kept blocks: small pieces of memory that are given back are kept on a shelf of this thread,
// by size, and handed out again, so that what is made and dropped over and over in play (the
// state of a tween, ...) goes to the system's heap only until the shelf holds enough. The
// shelf grows to the most that was ever live at once and never shrinks; a thread's shelf goes
// back to the heap when the thread ends. A block taken on one thread may be given back on
// another: it then stays on that thread's shelf.
//
// KeptAllocator<T> is the standard allocator form of it (for std::allocate_shared).
#pragma once

#include <cstddef>
#include <new>

namespace engine {

namespace keptBlocks {
/// Blocks up to this size are kept; bigger ones come from and go to the heap.
inline constexpr std::size_t kLargestKept = 512;
/// A block of at least `size` bytes, aligned for any ordinary type.
void* take(std::size_t size);
/// Gives back a block of `take(size)` with the same size.
void give(void* block, std::size_t size) noexcept;
/// Puts blocks of `size` on this thread's shelf, from the heap, until it holds at least `count`
/// of them: room made at a load for what play takes and gives back later.
void stock(std::size_t size, std::size_t count);
/// stock() for every size kept: `count` blocks of each size up to 256 bytes (what handlers and
/// tweens take), four times that of the sizes up to 64 bytes (the lists of handlers and of a
/// behaviour's connections, one or a few long, of which every screen has many), an eighth of
/// it of the larger ones.
void keepRoom(std::size_t count);
/// Blocks on this thread's shelf now (tests).
std::size_t shelved();
}  // namespace keptBlocks

template <class T>
struct KeptAllocator {
  using value_type = T;
  static_assert(alignof(T) <= alignof(std::max_align_t), "kept blocks have the ordinary alignment");
  KeptAllocator() = default;
  template <class U>
  KeptAllocator(const KeptAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(keptBlocks::take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { keptBlocks::give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const KeptAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
