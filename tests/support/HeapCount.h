// Heap calls counted in a test program: HeapCount.cpp replaces the program's global operator
// new with a counter in front of malloc (nothing else changes). Linked into the test programs
// that check a path takes nothing from the heap.
#pragma once

// The sanitizers bring their own allocator: counting in front of it is neither possible nor
// needed there, so the sanitizer build skips these checks.
#if !defined(__SANITIZE_ADDRESS__)
#define CARWASH_COUNT_ALLOCATIONS 1
#endif

namespace testkit {

/// Calls of operator new (and new[]) so far in this program; 0 when not counted.
long heapCalls();

}  // namespace testkit
