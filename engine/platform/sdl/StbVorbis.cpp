// stb_vorbis's own code, compiled once here (Debian ships it as a header that carries the
// implementation). Its warnings are its own: this file is built without ours.
//
// stb_vorbis sizes some of its set-up memory straight from a file's header fields (a comment's
// length, a codebook's entries) and allocates it before it has seen whether the file holds that
// much: a few bytes could ask for gigabytes, or for a negative size. Its allocations go through
// a budget instead (StbVorbisScope), are kept in a list so that what an error path forgets is
// freed when the scope ends, and come zeroed: when an allocation fails half-way through a list,
// stb_vorbis frees the whole list, and the entries it never set must read as null. (The comment
// list, which it cannot free after a failure at all, is checked before a file is opened:
// SdlSoundDecoder.) One power it takes is capped where a file could make it overflow an int.
#include <alloca.h>
#include <assert.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/platform/sdl/StbVorbis.h"

namespace {

constexpr std::size_t kBudgetBytes = std::size_t{64} << 20;

struct alignas(std::max_align_t) Block {
  Block* prev;
  Block* next;
  std::size_t size;
};

thread_local std::size_t held = 0;
thread_local Block* blocks = nullptr;

void* budgetMalloc(std::size_t size) {
  if (size > kBudgetBytes - held) return nullptr;
  auto* b = static_cast<Block*>(std::calloc(1, sizeof(Block) + size));
  if (!b) return nullptr;
  b->size = size;
  b->next = blocks;
  if (blocks) blocks->prev = b;
  blocks = b;
  held += size;
  return b + 1;
}

void budgetFree(void* p) {
  if (!p) return;
  Block* b = static_cast<Block*>(p) - 1;
  if (b->prev) b->prev->next = b->next;
  else blocks = b->next;
  if (b->next) b->next->prev = b->prev;
  held -= b->size;
  std::free(b);
}

void* budgetRealloc(void* p, std::size_t size) {
  void* q = budgetMalloc(size);
  if (q && p) {
    const std::size_t old = (static_cast<Block*>(p) - 1)->size;
    std::memcpy(q, p, old < size ? old : size);
  }
  if (q) budgetFree(p);
  return q;
}

// A codebook's dimensions come from the file: stb_vorbis raises to that power and turns the
// result into an int, which for a huge result is undefined (and traps in a page's code). Only
// its comparisons with the codebook's entries (under 2^24) matter, so capping changes nothing
// for a real file.
double cappedPow(double base, double exponent) {
  const double r = std::pow(base, exponent);
  return r < 2147483647.0 ? r : 2147483647.0;
}

}  // namespace

engine::StbVorbisScope::StbVorbisScope() = default;

engine::StbVorbisScope::~StbVorbisScope() {
  while (blocks) budgetFree(blocks + 1);
}

#define malloc budgetMalloc
#define free budgetFree
#define realloc budgetRealloc
#define pow cappedPow

#include <stb_vorbis.h>
