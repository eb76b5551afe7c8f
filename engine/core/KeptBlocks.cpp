#include "engine/core/KeptBlocks.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KEPT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KEPT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KEPT_POISON(p, n) ((void)(p), (void)(n))
#define KEPT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::keptBlocks {
namespace {

constexpr std::size_t kStep = alignof(std::max_align_t);
constexpr std::size_t kClasses = kLargestKept / kStep;

// A kept block holds the link to the next one of its size in its first bytes; the rest of it
// is poisoned under the address sanitizer, so that a use after giving back is still caught.
struct Link {
  Link* next;
};

std::size_t classOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }
std::size_t bytesOf(std::size_t cls) { return (cls + 1) * kStep; }

// Set once this thread's shelf is gone (its thread ending): what is given back later, by a
// destructor that runs after it, goes straight to the heap.
thread_local bool tShelfGone = false;

struct Shelf {
  std::array<Link*, kClasses> heads{};
  std::array<std::size_t, kClasses> counts{};
  std::size_t count = 0;
  ~Shelf() {
    tShelfGone = true;
    for (std::size_t c = 0; c < kClasses; ++c)
      while (Link* l = heads[c]) {
        KEPT_UNPOISON(l, bytesOf(c));
        heads[c] = l->next;
        ::operator delete(l);
      }
  }
};

Shelf& shelf() {
  thread_local Shelf s;
  return s;
}

}  // namespace

void* take(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargestKept) return ::operator new(size);
  const std::size_t c = classOf(size);
  if (tShelfGone) return ::operator new(bytesOf(c));
  Shelf& s = shelf();
  if (Link* l = s.heads[c]) {
    KEPT_UNPOISON(l, bytesOf(c));
    s.heads[c] = l->next;
    --s.count;
    --s.counts[c];
    return l;
  }
  return ::operator new(bytesOf(c));
}

void give(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0) size = 1;
  if (size > kLargestKept || tShelfGone) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = classOf(size);
  Shelf& s = shelf();
  Link* l = static_cast<Link*>(block);
  l->next = s.heads[c];
  s.heads[c] = l;
  ++s.count;
  ++s.counts[c];
  KEPT_POISON(reinterpret_cast<char*>(block) + sizeof(Link), bytesOf(c) - sizeof(Link));
}

void stock(std::size_t size, std::size_t count) {
  if (size == 0) size = 1;
  if (size > kLargestKept || tShelfGone) return;
  const std::size_t c = classOf(size);
  while (shelf().counts[c] < count) give(::operator new(bytesOf(c)), size);
}

void keepRoom(std::size_t count) {
  for (std::size_t size = kStep; size <= kLargestKept; size += kStep)
    stock(size, size <= 64 ? count * 4 : size <= 256 ? count : count / 8);
}

std::size_t shelved() { return shelf().count; }

}  // namespace engine::keptBlocks
