#include "game/canvas/CanvasPixels.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace {

// Two pixels in a 64-bit word: where their alpha bytes sit.
constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;
constexpr std::uint64_t kLaneLow = 0x000000FF000000FFull;
constexpr std::uint64_t kAlphaMask = kLaneLow << kAlphaShift;
constexpr std::uint64_t kLaneBit8 = 0x0000010000000100ull;

inline std::uint64_t load(const std::uint8_t* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
inline void store(std::uint8_t* p, std::uint64_t w) { std::memcpy(p, &w, sizeof w); }

/// Bit 8 of each 32-bit lane is set when that pixel's alpha is not 0 (alpha + 255 carries).
inline std::uint64_t opaqueBits(std::uint64_t w) { return (((w >> kAlphaShift) & kLaneLow) + kLaneLow) & kLaneBit8; }
/// Sum of the per-lane counters built by adding opaqueBits (each lane holds at most 2^24 - 1).
inline long long laneTotal(std::uint64_t acc) {
  return static_cast<long long>(((acc >> 8) & 0xFFFFFFull) + ((acc >> 40) & 0xFFFFFFull));
}
inline std::uint64_t alphaWord(std::uint8_t a) { return (static_cast<std::uint64_t>(a) * 0x0000000100000001ull) << kAlphaShift; }

/// Pixels with alpha != 0 among n pixels; n below 2^24 (one row).
long long countOpaqueRow(const std::uint8_t* p, long long n) {
  std::uint64_t acc0 = 0, acc1 = 0;
  long long i = 0;
  for (; i + 4 <= n; i += 4) {
    acc0 += opaqueBits(load(p + 4 * i));
    acc1 += opaqueBits(load(p + 4 * i + 8));
  }
  long long c = laneTotal(acc0) + laneTotal(acc1);
  for (; i < n; ++i) c += p[4 * i + 3] != 0;
  return c;
}

/// Sets the alpha of n pixels to a; returns how many had alpha != 0 before.
long long setAlphaRow(std::uint8_t* p, long long n, std::uint8_t a) {
  const std::uint64_t aw = alphaWord(a);
  std::uint64_t acc0 = 0, acc1 = 0;
  long long i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint64_t w0 = load(p + 4 * i), w1 = load(p + 4 * i + 8);
    acc0 += opaqueBits(w0);
    acc1 += opaqueBits(w1);
    store(p + 4 * i, (w0 & ~kAlphaMask) | aw);
    store(p + 4 * i + 8, (w1 & ~kAlphaMask) | aw);
  }
  long long c = laneTotal(acc0) + laneTotal(acc1);
  for (; i < n; ++i) {
    c += p[4 * i + 3] != 0;
    p[4 * i + 3] = a;
  }
  return c;
}

/// Copies the alpha of n pixels from src; returns (opaque before) - (opaque after).
long long copyAlphaRow(std::uint8_t* p, const std::uint8_t* src, long long n) {
  std::uint64_t before0 = 0, before1 = 0, after0 = 0, after1 = 0;
  long long i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint64_t w0 = load(p + 4 * i), w1 = load(p + 4 * i + 8);
    std::uint64_t s0 = load(src + 4 * i), s1 = load(src + 4 * i + 8);
    before0 += opaqueBits(w0);
    before1 += opaqueBits(w1);
    after0 += opaqueBits(s0);
    after1 += opaqueBits(s1);
    store(p + 4 * i, (w0 & ~kAlphaMask) | (s0 & kAlphaMask));
    store(p + 4 * i + 8, (w1 & ~kAlphaMask) | (s1 & kAlphaMask));
  }
  long long d = laneTotal(before0) + laneTotal(before1) - laneTotal(after0) - laneTotal(after1);
  for (; i < n; ++i) {
    d += (p[4 * i + 3] != 0) - (src[4 * i + 3] != 0);
    p[4 * i + 3] = src[4 * i + 3];
  }
  return d;
}

/// Writes the four bytes of c into n pixels; returns how many had alpha != 0 before.
long long fillRow(std::uint8_t* p, long long n, engine::Color32 c) {
  std::uint8_t pattern[8] = {c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a};
  const std::uint64_t cw = load(pattern);
  std::uint64_t acc0 = 0, acc1 = 0;
  long long i = 0;
  for (; i + 4 <= n; i += 4) {
    acc0 += opaqueBits(load(p + 4 * i));
    acc1 += opaqueBits(load(p + 4 * i + 8));
    store(p + 4 * i, cw);
    store(p + 4 * i + 8, cw);
  }
  long long cnt = laneTotal(acc0) + laneTotal(acc1);
  for (; i < n; ++i) {
    cnt += p[4 * i + 3] != 0;
    std::memcpy(p + 4 * i, pattern, 4);
  }
  return cnt;
}

}  // namespace

long long CanvasPixels::countTransparent(const std::uint8_t* p, long long count) {
  // Per-lane counters hold 2^24 - 1, so take the buffer in blocks well below that.
  constexpr long long kBlock = 1 << 22;
  long long opaque = 0;
  for (long long start = 0; start < count; start += kBlock)
    opaque += countOpaqueRow(p + 4 * start, std::min(kBlock, count - start));
  return count - opaque;
}

float CanvasPixels::alphaPercentage(long long transparent, long long pixelCount) {
  if (pixelCount <= 0) return 0.0f;
  // The canvas's own formula, in this order: sum / byte count x 100 x 4, with int operands.
  const int sum = static_cast<int>(transparent - (pixelCount - transparent));
  const int byteCount = static_cast<int>(pixelCount * 4);
  return static_cast<float>(sum) / static_cast<float>(byteCount) * 100.0f * 4.0f;
}

void CanvasPixels::recount() {
  tally_.transparent = countTransparent(px_, pixelCount());
  tally_.dirty.addAll(w_, h_);
}

void CanvasPixels::fill(engine::Color32 color) {
  const long long n = pixelCount();
  for (int y = 0; y < h_; ++y) fillRow(px_ + static_cast<std::size_t>(y) * w_ * 4, w_, color);
  tally_.transparent = color.a == 0 ? n : 0;
  tally_.dirty.addAll(w_, h_);
}

void CanvasPixels::copyFromClear() {
  if (!clear_) {
    fill(clearColor_);
    return;
  }
  std::memcpy(px_, clear_, static_cast<std::size_t>(pixelCount()) * 4);
  recount();
}

void CanvasPixels::zeroAlpha() {
  for (int y = 0; y < h_; ++y) setAlphaRow(px_ + static_cast<std::size_t>(y) * w_ * 4, w_, 0);
  tally_.transparent = pixelCount();
  tally_.dirty.addAll(w_, h_);
}

namespace {
/// Rows of a footprint at (x, y) that fall inside a canvas of w x h, and the clipped span of each.
struct ClippedRows {
  long long y0, y1;  // canvas rows, both included (empty when y0 > y1)
};
ClippedRows clipRows(int y, const CircleFootprint& fp, int h) {
  long long y0 = std::max(0LL, static_cast<long long>(y) + fp.firstRow());
  long long y1 = std::min(static_cast<long long>(h) - 1, static_cast<long long>(y) + fp.lastRow());
  return {y0, y1};
}
}  // namespace

void CanvasPixels::stampCircle(int x, int y, const CircleFootprint& fp, std::uint8_t paintAlpha) {
  const ClippedRows rows = clipRows(y, fp, h_);
  const bool restore = paintAlpha == 255 && clear_;
  // Without a clearing image a restoring stamp brings back the clear colour's alpha.
  const std::uint8_t alpha = paintAlpha == 255 ? clearColor_.a : paintAlpha;
  long long minX = LLONG_MAX, maxX = -1, minY = LLONG_MAX, maxY = -1;
  long long delta = 0;  // opaque before - opaque after = transparent gained
  for (long long yy = rows.y0; yy <= rows.y1; ++yy) {
    const CircleFootprint::Span s = fp.span(static_cast<int>(yy - y));
    const long long x0 = std::max(0LL, static_cast<long long>(x) + s.lo);
    const long long x1 = std::min(static_cast<long long>(w_) - 1, static_cast<long long>(x) + s.hi);
    if (x0 > x1) continue;
    const long long n = x1 - x0 + 1;
    const std::size_t at = (static_cast<std::size_t>(yy) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x0)) * 4;
    if (restore)
      delta += copyAlphaRow(px_ + at, clear_ + at, n);
    else
      delta += setAlphaRow(px_ + at, n, alpha) - (alpha ? n : 0);
    minX = std::min(minX, x0), maxX = std::max(maxX, x1);
    minY = std::min(minY, yy), maxY = yy;
  }
  tally_.transparent += delta;
  if (maxX >= 0) tally_.dirty.add(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX + 1), static_cast<int>(maxY + 1));
}

void CanvasPixels::eraseCircle(int x, int y, const CircleFootprint& fp) {
  const ClippedRows rows = clipRows(y, fp, h_);
  long long minX = LLONG_MAX, maxX = -1, minY = LLONG_MAX, maxY = -1;
  long long delta = 0;
  for (long long yy = rows.y0; yy <= rows.y1; ++yy) {
    const CircleFootprint::Span s = fp.span(static_cast<int>(yy - y));
    const long long x0 = std::max(0LL, static_cast<long long>(x) + s.lo);
    const long long x1 = std::min(static_cast<long long>(w_) - 1, static_cast<long long>(x) + s.hi);
    if (x0 > x1) continue;
    const long long n = x1 - x0 + 1;
    const std::size_t at = (static_cast<std::size_t>(yy) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x0)) * 4;
    if (clear_) {
      delta += countOpaqueRow(px_ + at, n) - countOpaqueRow(clear_ + at, n);
      std::memcpy(px_ + at, clear_ + at, static_cast<std::size_t>(n) * 4);
    } else {
      delta += fillRow(px_ + at, n, clearColor_) - (clearColor_.a ? n : 0);
    }
    minX = std::min(minX, x0), maxX = std::max(maxX, x1);
    minY = std::min(minY, yy), maxY = yy;
  }
  tally_.transparent += delta;
  if (maxX >= 0) tally_.dirty.add(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX + 1), static_cast<int>(maxY + 1));
}

void CanvasPixels::stampCustomBrush(int startX, int startY, const std::uint8_t* brush, int brushWidth, int brushHeight,
                                    float strength, std::uint8_t paintAlpha, const std::uint8_t* lockMask,
                                    float& lastWeight) {
  if (!brush || brushWidth <= 0 || brushHeight <= 0) return;
  // Only the part of the brush that falls on the canvas is written.
  const long long i0 = std::max(0LL, -static_cast<long long>(startX));
  const long long i1 = std::min(static_cast<long long>(brushWidth), static_cast<long long>(w_) - startX);
  const long long j0 = std::max(0LL, -static_cast<long long>(startY));
  const long long j1 = std::min(static_cast<long long>(brushHeight), static_cast<long long>(h_) - startY);
  if (i0 >= i1 || j0 >= j1) return;
  const bool fromClear = paintAlpha == 255;
  long long minX = LLONG_MAX, maxX = -1, minY = LLONG_MAX, maxY = -1;
  long long delta = 0;
  for (long long j = j0; j < j1; ++j) {
    const long long cy = startY + j;
    const std::uint8_t* brushRow = brush + static_cast<std::size_t>(j * brushWidth) * 4;
    for (long long i = i0; i < i1; ++i) {
      const std::uint8_t b = brushRow[i * 4 + 3];
      if (b == 0) continue;
      const long long cx = startX + i;
      const std::size_t at = (static_cast<std::size_t>(cy) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(cx)) * 4;
      if (lockMask && lockMask[at] != 1) continue;
      const float weight = strength * static_cast<float>(b) * 0.01f;
      lastWeight = weight;
      const int target = fromClear ? (clear_ ? clear_[at + 3] : clearColor_.a) : paintAlpha;
      const int current = px_[at + 3];
      const float v = static_cast<float>(current) + weight * static_cast<float>(target - current);
      // Weights above 1 (or below 0) overshoot the target: keep the byte in range.
      const std::uint8_t next = !(v >= 0.0f) ? 0 : v >= 255.0f ? 255 : static_cast<std::uint8_t>(static_cast<int>(v));
      delta += (current != 0) - (next != 0);
      px_[at + 3] = next;
      minX = std::min(minX, cx), maxX = std::max(maxX, cx);
      minY = std::min(minY, cy), maxY = std::max(maxY, cy);
    }
  }
  tally_.transparent += delta;
  if (maxX >= 0) tally_.dirty.add(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX + 1), static_cast<int>(maxY + 1));
}

void CanvasPixels::drawPoint(long long byteIndex, engine::Color32 color) {
  const long long bytes = pixelCount() * 4;
  if (byteIndex < 0 || byteIndex > bytes - 4) return;
  // An index between two entries touches two pixels.
  const long long p0 = byteIndex / 4, p1 = (byteIndex + 3) / 4;
  auto transparentIn = [&] {
    long long t = 0;
    for (long long p = p0; p <= p1; ++p) t += px_[p * 4 + 3] == 0;
    return t;
  };
  const long long before = transparentIn();
  const std::uint8_t bytes4[4] = {color.r, color.g, color.b, color.a};
  std::memcpy(px_ + byteIndex, bytes4, 4);
  tally_.transparent += transparentIn() - before;
  for (long long p = p0; p <= p1; ++p) {
    const int x = static_cast<int>(p % w_), y = static_cast<int>(p / w_);
    tally_.dirty.add(x, y, x + 1, y + 1);
  }
}
