/*
 * Allocates zeroed, 64-byte aligned byte storage, copies it deeply and frees it with the std::free
 * that aligned_alloc calls for.
 */
#include "game/canvas/PixelBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

PixelBuffer::PixelBuffer(std::size_t bytes) : size_(bytes) {
  if (bytes == 0) return;
  // aligned_alloc wants a size that is a multiple of the alignment.
  std::size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
  auto* p = static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, rounded));
  if (!p) throw std::bad_alloc();
  std::memset(p, 0, rounded);
  data_.reset(p);
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) : PixelBuffer(other.size_) {
  if (size_) std::memcpy(data_.get(), other.data_.get(), size_);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
  // The copy is complete before it is moved in, so a failed allocation throws while this buffer
  // still holds its old bytes.
  if (this != &other) *this = PixelBuffer(other);
  return *this;
}

void PixelBuffer::reset() {
  data_.reset();
  size_ = 0;
}

void PixelBuffer::AlignedFree::operator()(std::uint8_t* p) const { std::free(p); }
