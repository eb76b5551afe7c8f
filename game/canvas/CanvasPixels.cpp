#include "game/canvas/CanvasPixels.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace {

// Four pixels in a 16-byte vector (the compilers' vector extension: SSE2 on x86-64, SIMD128 or
// scalar code on the web), so the loops below run four pixels a step without intrinsics.
typedef std::uint32_t Pixels4 __attribute__((vector_size(16)));
typedef std::int32_t Lanes4 __attribute__((vector_size(16)));

constexpr std::uint32_t kAlpha32 = std::endian::native == std::endian::little ? 0xFF000000u : 0x000000FFu;
constexpr int kAlphaShift32 = std::endian::native == std::endian::little ? 24 : 0;

inline Pixels4 load4(const std::uint8_t* p) {
  Pixels4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store4(std::uint8_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }
inline Pixels4 splat(std::uint32_t x) { return Pixels4{x, x, x, x}; }
/// -1 in each lane whose pixel has alpha != 0, else 0.
inline Lanes4 opaqueLanes(Pixels4 v) { return (v & splat(kAlpha32)) != splat(0); }
inline long long laneSum(Lanes4 acc) { return -(static_cast<long long>(acc[0]) + acc[1] + acc[2] + acc[3]); }

/// Pixels with alpha != 0 among n pixels; n below 2^31 / 2 (one row or a block).
long long countOpaqueRow(const std::uint8_t* p, long long n) {
  Lanes4 acc0 = {0, 0, 0, 0}, acc1 = {0, 0, 0, 0};
  long long i = 0;
  for (; i + 8 <= n; i += 8) {
    acc0 += opaqueLanes(load4(p + 4 * i));
    acc1 += opaqueLanes(load4(p + 4 * i + 16));
  }
  long long c = laneSum(acc0) + laneSum(acc1);
  for (; i < n; ++i) c += p[4 * i + 3] != 0;
  return c;
}

/// Sets the alpha of n pixels to a; returns how many had alpha != 0 before.
long long setAlphaRow(std::uint8_t* p, long long n, std::uint8_t a) {
  const Pixels4 aw = splat(static_cast<std::uint32_t>(a) << kAlphaShift32);
  const Pixels4 keep = splat(~kAlpha32);
  Lanes4 acc0 = {0, 0, 0, 0}, acc1 = {0, 0, 0, 0};
  long long i = 0;
  for (; i + 8 <= n; i += 8) {
    Pixels4 v0 = load4(p + 4 * i), v1 = load4(p + 4 * i + 16);
    acc0 += opaqueLanes(v0);
    acc1 += opaqueLanes(v1);
    store4(p + 4 * i, (v0 & keep) | aw);
    store4(p + 4 * i + 16, (v1 & keep) | aw);
  }
  long long c = laneSum(acc0) + laneSum(acc1);
  for (; i < n; ++i) {
    c += p[4 * i + 3] != 0;
    p[4 * i + 3] = a;
  }
  return c;
}

/// Copies the alpha of n pixels from src; returns (opaque before) - (opaque after).
long long copyAlphaRow(std::uint8_t* p, const std::uint8_t* src, long long n) {
  const Pixels4 keep = splat(~kAlpha32), take = splat(kAlpha32);
  Lanes4 acc0 = {0, 0, 0, 0}, acc1 = {0, 0, 0, 0};
  long long i = 0;
  for (; i + 8 <= n; i += 8) {
    Pixels4 v0 = load4(p + 4 * i), v1 = load4(p + 4 * i + 16);
    Pixels4 s0 = load4(src + 4 * i), s1 = load4(src + 4 * i + 16);
    acc0 += opaqueLanes(v0) - opaqueLanes(s0);
    acc1 += opaqueLanes(v1) - opaqueLanes(s1);
    store4(p + 4 * i, (v0 & keep) | (s0 & take));
    store4(p + 4 * i + 16, (v1 & keep) | (s1 & take));
  }
  long long d = laneSum(acc0) + laneSum(acc1);
  for (; i < n; ++i) {
    d += (p[4 * i + 3] != 0) - (src[4 * i + 3] != 0);
    p[4 * i + 3] = src[4 * i + 3];
  }
  return d;
}

/// Writes the four bytes of c into n pixels; returns how many had alpha != 0 before.
long long fillRow(std::uint8_t* p, long long n, engine::Color32 c) {
  const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
  std::uint32_t one;
  std::memcpy(&one, bytes, 4);
  const Pixels4 cw = splat(one);
  Lanes4 acc0 = {0, 0, 0, 0}, acc1 = {0, 0, 0, 0};
  long long i = 0;
  for (; i + 8 <= n; i += 8) {
    acc0 += opaqueLanes(load4(p + 4 * i));
    acc1 += opaqueLanes(load4(p + 4 * i + 16));
    store4(p + 4 * i, cw);
    store4(p + 4 * i + 16, cw);
  }
  long long cnt = laneSum(acc0) + laneSum(acc1);
  for (; i < n; ++i) {
    cnt += p[4 * i + 3] != 0;
    std::memcpy(p + 4 * i, bytes, 4);
  }
  return cnt;
}

}  // namespace

long long CanvasPixels::countTransparent(const std::uint8_t* p, long long count) {
  // Per-lane counters are 32-bit, so take the buffer in blocks well below that.
  constexpr long long kBlock = 1 << 24;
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

/// Asks for the cache lines of every row span up front: a stamp lands on rows a canvas width
/// apart, so without this each row waits for its own misses one after the other.
void prefetchSpans(const std::uint8_t* base, int x, int y, const CircleFootprint& fp, ClippedRows rows, int w) {
  for (long long yy = rows.y0; yy <= rows.y1; ++yy) {
    const CircleFootprint::Span s = fp.span(static_cast<int>(yy - y));
    const long long x0 = std::max(0LL, static_cast<long long>(x) + s.lo);
    const long long x1 = std::min(static_cast<long long>(w) - 1, static_cast<long long>(x) + s.hi);
    if (x0 > x1) continue;
    const std::uint8_t* row = base + static_cast<std::size_t>(yy) * static_cast<std::size_t>(w) * 4;
    for (long long b = x0 * 4; b < (x1 + 1) * 4; b += 64) __builtin_prefetch(row + b, 1);
    __builtin_prefetch(row + (x1 + 1) * 4 - 1, 1);
  }
}
}  // namespace

void CanvasPixels::stampCircle(int x, int y, const CircleFootprint& fp, std::uint8_t paintAlpha) {
  const ClippedRows rows = clipRows(y, fp, h_);
  const bool restore = paintAlpha == 255 && clear_;
  // Without a clearing image a restoring stamp brings back the clear colour's alpha.
  const std::uint8_t alpha = paintAlpha == 255 ? clearColor_.a : paintAlpha;
  prefetchSpans(px_, x, y, fp, rows, w_);
  if (restore) prefetchSpans(clear_, x, y, fp, rows, w_);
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
