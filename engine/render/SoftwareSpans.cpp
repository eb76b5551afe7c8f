/*
 * Blends runs of RGBA texels over picture pixels, and premultiplies runs of texels in place ahead
 * of that. The arithmetic is set down per pixel in premultiplyPixel and overPixel, which the
 * portable loops call directly; the sse2 and avx2 namespaces supply the same small vocabulary of
 * vector operations to one included loop body. Each variant is published as a SpanLoops table. The
 * first call to spanLoops() picks a table for the life of the process, and blendSpan and
 * premultiplySpan forward through it.
 */
#include "engine/render/SoftwareSpans.h"

#include <cstring>
#include <string_view>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CARWASH_X86_SPANS 1
#endif

namespace engine {

namespace {

// x / 255 for every x up to 255 * 255 (and on to 65535), truncated: (x * 0x8081) >> 23. The
// vector loops take the high half of the 16-bit product and shift it by 7 more.
inline std::uint32_t div255(std::uint32_t x) { return (x * 0x8081u) >> 23; }

/// A texel multiplied by the colour (m, or white when null) and by its own alpha.
inline void premultiplyPixel(std::uint32_t s[4], const std::uint8_t* t, const std::uint8_t* m) {
  // Alpha is modulated in this first pass because the next line scales the colours by the
  // modulated alpha. Texel red 200, alpha 128 under a white tint of alpha 128: alpha becomes 128 *
  // 128 / 255 = 64, then red 200 * 64 / 255 = 50.
  for (int c = 0; c < 4; ++c) s[c] = m ? div255(t[c] * m[c]) : t[c];
  for (int c = 0; c < 3; ++c) s[c] = div255(s[c] * s[3]);
}

/// A premultiplied texel over one pixel, as the vector loops do it four or eight at a time. An
/// opaque texel comes out as itself (x * 255 / 255 == x), a clear one leaves the pixel
/// (0 + out * 255 / 255).
inline void overPixel(std::uint8_t* out, const std::uint32_t p[4], int r, int b) {
  // Premultiplied channels never exceed their alpha, so each sum below is at most alpha + (255 -
  // alpha) = 255 and the narrowing casts lose nothing. With alpha 64, k is 191: red 50 over 200
  // gives 50 + 149 = 199.
  const std::uint32_t k = 255 - p[3];
  out[r] = static_cast<std::uint8_t>(p[0] + div255(k * out[r]));
  out[1] = static_cast<std::uint8_t>(p[1] + div255(k * out[1]));
  out[b] = static_cast<std::uint8_t>(p[2] + div255(k * out[b]));
  out[3] = static_cast<std::uint8_t>(p[3] + div255(k * out[3]));
}

bool isWhite(const Color32& c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

/// Texel i of a span.
const std::uint8_t* texelAt(const SpanTexels& t, int i) { return t.columns ? t.texels + t.columns[i] : t.texels + i * 4; }

/// The plain loop.
void portableSpan(std::uint8_t* out, const SpanTexels& texels, int n, const SpanColor& color, bool bgra) {
  // Only the picture's byte order changes; texels and per-pixel colours stay red first, and green
  // and alpha sit at 1 and 3 either way.
  const int r = bgra ? 2 : 0, b = bgra ? 0 : 2;
  const std::uint8_t uniform[4] = {color.uniform.r, color.uniform.g, color.uniform.b, color.uniform.a};
  // Null skips the multiplication without changing a byte, since x * 255 / 255 is x.
  const std::uint8_t* m = isWhite(color.uniform) ? nullptr : uniform;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* t = texelAt(texels, i);
    std::uint32_t p[4] = {t[0], t[1], t[2], t[3]};
    // Per-pixel colours win over the uniform one, and premultiplied texels ignore both: p then
    // goes on exactly as loaded.
    if (!color.premultiplied) premultiplyPixel(p, t, color.perPixel ? color.perPixel + i * 4 : m);
    overPixel(out + i * 4, p, r, b);
  }
}

// Works through p so that the texel is overwritten only once all its channels are computed. It
// must run once per texel: a second pass would multiply by colour and alpha again.
void portablePremultiply(std::uint8_t* texels, int n, Color32 color) {
  const std::uint8_t m[4] = {color.r, color.g, color.b, color.a};
  for (int i = 0; i < n; ++i) {
    std::uint32_t p[4];
    std::uint8_t* t = texels + i * 4;
    premultiplyPixel(p, t, isWhite(color) ? nullptr : m);
    for (int c = 0; c < 4; ++c) t[c] = static_cast<std::uint8_t>(p[c]);
  }
}

#ifdef CARWASH_X86_SPANS

// memcpy makes the read valid at any alignment, which byte offsets into a texture may need.
std::uint32_t load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Both vector loops hold pixels as 16-bit channels, two pixels to 128 bits, and share one body
// (SoftwareSpansLoop.inc) written with the few operations each defines first.
namespace sse2 {
using V = __m128i;
constexpr int kPixels = 4;
// The value of equalMask when all pixels match: one bit for each of the 16 bytes.
constexpr int kAll = 0xffff;
inline V load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void store(std::uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
inline V set32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
inline V set16(std::uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
inline V set64(std::uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
inline V zero() { return _mm_setzero_si128(); }
inline V andV(V a, V b) { return _mm_and_si128(a, b); }
inline V orV(V a, V b) { return _mm_or_si128(a, b); }
inline V shl32(V a, int n) { return _mm_slli_epi32(a, n); }
inline V shr32(V a, int n) { return _mm_srli_epi32(a, n); }
// Widens the low two pixels to 16-bit channels by interleaving zero bytes; hi8 does the upper two,
// and pack undoes the pair.
inline V lo8(V a) { return _mm_unpacklo_epi8(a, zero()); }
inline V hi8(V a) { return _mm_unpackhi_epi8(a, zero()); }
inline V pack(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
// Keeps the low 16 bits, enough for a product of two channels (at most 65025) as long as it is
// read as unsigned.
inline V mul(V a, V b) { return _mm_mullo_epi16(a, b); }
inline V add(V a, V b) { return _mm_add_epi16(a, b); }
inline V sub(V a, V b) { return _mm_sub_epi16(a, b); }
// The high-half multiply has to be the unsigned one: 0x8081 has its top bit set and would count as
// negative in a signed multiply.
inline V div255(V x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, set16(0x8081)), 7); }
// Selector 0xff repeats word 3 of each four, spreading a pixel's alpha over all its channels.
inline V alphas(V x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xff), 0xff); }
inline int equalMask(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)); }
inline V gather(const std::uint8_t* base, const std::int32_t* at) {
  return _mm_setr_epi32(static_cast<int>(load32(base + at[0])), static_cast<int>(load32(base + at[1])),
                        static_cast<int>(load32(base + at[2])), static_cast<int>(load32(base + at[3])));
}
#include "engine/render/SoftwareSpansLoop.inc"
}  // namespace sse2

// The same 256 bits wide, every function of it built for AVX2 (and called only where the
// processor has it).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
using V = __m256i;
constexpr int kPixels = 8;
// All 32 mask bits set, which as an int is -1.
constexpr int kAll = -1;
inline V load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void store(std::uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
inline V set32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
inline V set16(std::uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
inline V set64(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
inline V zero() { return _mm256_setzero_si256(); }
inline V andV(V a, V b) { return _mm256_and_si256(a, b); }
inline V orV(V a, V b) { return _mm256_or_si256(a, b); }
inline V shl32(V a, int n) { return _mm256_slli_epi32(a, n); }
inline V shr32(V a, int n) { return _mm256_srli_epi32(a, n); }
// Unpacking works inside each 128-bit half, so this yields pixels 0, 1, 4, 5 and hi8 yields 2, 3,
// 6, 7. pack works by halves too, which restores the order without a permute.
inline V lo8(V a) { return _mm256_unpacklo_epi8(a, zero()); }
inline V hi8(V a) { return _mm256_unpackhi_epi8(a, zero()); }
inline V pack(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
inline V mul(V a, V b) { return _mm256_mullo_epi16(a, b); }
inline V add(V a, V b) { return _mm256_add_epi16(a, b); }
inline V sub(V a, V b) { return _mm256_sub_epi16(a, b); }
inline V div255(V x) { return _mm256_srli_epi16(_mm256_mulhi_epu16(x, set16(0x8081)), 7); }
inline V alphas(V x) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xff), 0xff); }
inline int equalMask(V a, V b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)); }
inline V gather(const std::uint8_t* base, const std::int32_t* at) {
  auto texel = [&](int i) { return static_cast<int>(load32(base + at[i])); };
  return _mm256_setr_epi32(texel(0), texel(1), texel(2), texel(3), texel(4), texel(5), texel(6), texel(7));
}
#include "engine/render/SoftwareSpansLoop.inc"
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool hasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

#endif

void portableBlend(std::uint8_t* out, const SpanTexels& texels, int n, const SpanColor& color, bool bgra) {
  portableSpan(out, texels, n, color, bgra);
}

constexpr SpanLoops kPortable{"portable", portableBlend, portablePremultiply};
#ifdef CARWASH_X86_SPANS
constexpr SpanLoops kSse2{"sse2", sse2::span, sse2::premultiply};
constexpr SpanLoops kAvx2{"avx2", avx2::span, avx2::premultiply};
#endif

}  // namespace

const SpanLoops& spanLoops() {
#ifdef CARWASH_X86_SPANS
  // A function-local static, so the processor is asked once and concurrent first calls are safe.
  // The tables are constants with static storage, so the reference stays valid.
  static const SpanLoops& loops = hasAvx2() ? kAvx2 : kSse2;
#else
  static const SpanLoops& loops = kPortable;
#endif
  return loops;
}

void blendSpan(std::uint8_t* out, const SpanTexels& texels, int n, const SpanColor& color, bool bgra) {
  spanLoops().blend(out, texels, n, color, bgra);
}

void premultiplySpan(std::uint8_t* texels, int n, Color32 color) { spanLoops().premultiply(texels, n, color); }

const SpanLoops* spanLoopsNamed(const char* name) {
  // The name must not be null, as a string_view cannot be built from a null pointer.
  const std::string_view n = name;
  if (n == "portable") return &kPortable;
#ifdef CARWASH_X86_SPANS
  if (n == "sse2") return &kSse2;
  // Checked again here because running AVX2 instructions on a processor without them would fault.
  if (n == "avx2" && hasAvx2()) return &kAvx2;
#endif
  return nullptr;
}

}  // namespace engine
