/*
 * Puts a counter in front of malloc for the whole program; the array form of new goes through the
 * scalar one, so each request counts once.
 */
#include "support/HeapCount.h"

#include <cstdlib>
#include <new>

namespace {
long gHeapCalls = 0;
}

long testkit::heapCalls() { return gHeapCalls; }

#if defined(CARWASH_COUNT_ALLOCATIONS)
void* operator new(std::size_t n) {
  ++gHeapCalls;
  // malloc(0) may return null, which would pass for exhausted memory, so zero bytes become one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
