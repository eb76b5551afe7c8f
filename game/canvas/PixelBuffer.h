// A byte buffer of canvas pixels (RGBA, 4 bytes each), 64-byte aligned and zeroed on creation.
// The alignment matters: an unaligned source makes texture updates several times slower.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class PixelBuffer {
 public:
  static constexpr std::size_t kAlignment = 64;

  PixelBuffer() = default;
  /// A zeroed buffer of `bytes` bytes (no buffer for 0).
  explicit PixelBuffer(std::size_t bytes);
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer& operator=(const PixelBuffer& other);
  PixelBuffer(PixelBuffer&&) noexcept = default;
  PixelBuffer& operator=(PixelBuffer&&) noexcept = default;

  std::uint8_t* data() { return data_.get(); }
  const std::uint8_t* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  /// Frees the memory (the buffer reads as empty afterwards).
  void reset();

  std::uint8_t& operator[](std::size_t i) { return data_[i]; }
  std::uint8_t operator[](std::size_t i) const { return data_[i]; }

 private:
  struct AlignedFree {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t[], AlignedFree> data_;
  std::size_t size_ = 0;
};
