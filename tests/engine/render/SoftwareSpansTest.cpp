// The span loops (plain, SSE2, AVX2) give the bytes of the triangle filler's per-pixel blend,
// which rounds as SDL's software renderer does: for every width a vector loop splits into steps
// and a tail, texels read in a row or picked by column, any start in memory, both channel
// orders, every kind of alpha and each way of colouring (texels tinted and premultiplied ahead
// included).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/render/SoftwareSpans.h"

using namespace engine;

namespace {

/// The filler's blend of one pixel as it was first written: modulate, premultiply unless the
/// texel is opaque or clear, then a clear texel leaves the pixel and an opaque one replaces it.
void referencePixel(std::uint8_t* out, const std::uint8_t* t, const std::uint8_t* m, bool bgra) {
  // Only the destination has two channel orders: texel and tint bytes are read as RGBA, and green
  // and alpha stay at 1 and 3.
  const int R = bgra ? 2 : 0, B = bgra ? 0 : 2;
  std::uint32_t r = t[0], g = t[1], b = t[2], a = t[3];
  // Each product is cut down, not rounded: 200 * 128 / 255 gives 100. The tint changes alpha as
  // well, so the tests for clear and opaque have to come after it.
  if (m) r = r * m[0] / 255, g = g * m[1] / 255, b = b * m[2] / 255, a = a * m[3] / 255;
  // Both early exits agree with the general formula below: at alpha 0 it adds nothing and keeps
  // 255 * out / 255, and at 255 the colour stays whole and k is 0.
  if (a == 0) return;
  if (a == 255) {
    out[R] = static_cast<std::uint8_t>(r), out[1] = static_cast<std::uint8_t>(g);
    out[B] = static_cast<std::uint8_t>(b), out[3] = 255;
    return;
  }
  // The two shares are cut down separately, and the loops must do the same. Red 200 at alpha 128
  // over 100 gives 100 + 49 = 149, while one division of the whole sum would give 150. The sum
  // can't overflow a byte, since the first share is at most a and the second at most 255 - a.
  r = r * a / 255, g = g * a / 255, b = b * a / 255;
  const std::uint32_t k = 255 - a;
  out[R] = static_cast<std::uint8_t>(r + k * out[R] / 255);
  out[1] = static_cast<std::uint8_t>(g + k * out[1] / 255);
  out[B] = static_cast<std::uint8_t>(b + k * out[B] / 255);
  out[3] = static_cast<std::uint8_t>(a + k * out[3] / 255);
}

enum class Alphas { Mixed, Opaque, Clear, Edges };
enum class Tint { White, Uniform, AlphaOnly, PerPixel, Ahead };

std::vector<std::uint8_t> randomBytes(size_t n, std::mt19937& rng) {
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

void setAlphas(std::vector<std::uint8_t>& texels, Alphas kind, std::mt19937& rng) {
  for (size_t i = 3; i < texels.size(); i += 4) {
    switch (kind) {
      case Alphas::Mixed: {
        const unsigned pick = rng() % 4;
        texels[i] = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<std::uint8_t>(rng());
        break;
      }
      case Alphas::Opaque: texels[i] = 255; break;
      case Alphas::Clear: texels[i] = 0; break;
      case Alphas::Edges: texels[i] = static_cast<std::uint8_t>(std::vector<int>{0, 1, 254, 255}[rng() % 4]); break;
    }
  }
}

TEST(SoftwareSpans, EveryLoopBlendsAsTheFillerDoes) {
  std::vector<const SpanLoops*> loops;
  // A name without loops on this machine or build gives null and is left out, so the test covers
  // the sets that can be had here.
  for (const char* name : {"portable", "sse2", "avx2"})
    if (const SpanLoops* l = spanLoopsNamed(name)) loops.push_back(l);
  ASSERT_FALSE(loops.empty());
  // Compares addresses: the default set must be the very object that its name looks up.
  ASSERT_EQ(spanLoopsNamed(spanLoops().name), &spanLoops());

  std::mt19937 rng(5);
  std::vector<int> widths;
  // Registers of 16 and 32 bytes hold 4 and 8 pixels, so 1 to 17 gives each tail length after
  // zero, one or more steps. The larger widths sit around 32, and 261 is a long run with 5 left
  // over.
  for (int n = 1; n <= 17; ++n) widths.push_back(n);
  widths.insert(widths.end(), {31, 32, 33, 261});
  int checked = 0;
  for (const SpanLoops* loop : loops)
    for (int n : widths)
      for (Alphas alphas : {Alphas::Mixed, Alphas::Opaque, Alphas::Clear, Alphas::Edges})
        for (Tint tint : {Tint::White, Tint::Uniform, Tint::AlphaOnly, Tint::PerPixel, Tint::Ahead})
          for (bool bgra : {false, true})
            for (bool gathered : {false, true}) {
              // Starts 0..3 bytes past a 32-byte boundary plus a few pixels: unaligned loads.
              const size_t skew = rng() % 4 + 4 * (rng() % 5);
              // Three times the span's width gives the columns room to jump about. The 64 spare
              // bytes cover the skew, which is at most 3 + 16 = 19.
              std::vector<std::uint8_t> texture = randomBytes(static_cast<size_t>(n) * 4 * 3 + 64, rng);
              setAlphas(texture, alphas, rng);
              std::vector<std::int32_t> columns;
              // Columns are byte offsets, hence the 4. They come in no order and may repeat.
              for (int i = 0; i < n; ++i) columns.push_back(static_cast<std::int32_t>(rng() % (n * 3)) * 4);
              const std::uint8_t* texels = texture.data() + skew;
              SpanColor color;
              if (tint == Tint::Uniform || tint == Tint::Ahead)
                color.uniform = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                                 static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
              // At least half of these spans get alpha 0 and must leave the picture as it was.
              if (tint == Tint::AlphaOnly) color.uniform.a = static_cast<std::uint8_t>(rng() % 2 ? 0 : rng());
              std::vector<std::uint8_t> perPixel = randomBytes(static_cast<size_t>(n) * 4 + 8, rng);
              // The offset is at most 7, within the 8 spare bytes.
              if (tint == Tint::PerPixel) color.perPixel = perPixel.data() + skew % 8;

              std::vector<std::uint8_t> picture = randomBytes(static_cast<size_t>(n) * 4 + 64, rng);
              // The whole buffer is copied and later compared, so a loop that writes before or
              // after its span fails too.
              std::vector<std::uint8_t> expected = picture;
              // Gives the destination a start of its own, at most 28 bytes in: skew 5 gives 35 %
              // 29 = 6.
              const size_t at = (skew * 7) % 29;
              for (int i = 0; i < n; ++i) {
                const std::uint8_t* t = gathered ? texels + columns[static_cast<size_t>(i)] : texels + i * 4;
                const std::uint8_t uniform[4] = {color.uniform.r, color.uniform.g, color.uniform.b, color.uniform.a};
                const std::uint8_t* m = color.perPixel ? color.perPixel + i * 4 : tint == Tint::White ? nullptr : uniform;
                referencePixel(expected.data() + at + static_cast<size_t>(i) * 4, t, m, bgra);
              }
              std::vector<std::uint8_t> ready = texture;
              SpanColor blendColor = color;
              if (tint == Tint::Ahead) {
                // The whole buffer is prepared, not just n texels, because gathered columns may
                // point anywhere in it. The reference above used the raw texels and the tint, so
                // both ways must end in the same bytes.
                loop->premultiply(ready.data() + skew, static_cast<int>((ready.size() - skew) / 4), color.uniform);
                // Clears the uniform colour, which is in the texels by now and would otherwise be
                // applied twice.
                blendColor = {};
                blendColor.premultiplied = true;
              }
              loop->blend(picture.data() + at, {ready.data() + skew, gathered ? columns.data() : nullptr}, n,
                          blendColor, bgra);
              ASSERT_EQ(picture, expected) << loop->name << " width " << n << " alphas " << static_cast<int>(alphas)
                                           << " tint " << static_cast<int>(tint) << (bgra ? " bgra" : "")
                                           << (gathered ? " gathered" : "");
              ++checked;
            }
  // Guards against a list that turns out empty: each set of loops and width has 80 cases, and the
  // 21 widths make 1680 for each set.
  EXPECT_EQ(checked, static_cast<int>(loops.size() * widths.size()) * 4 * 5 * 2 * 2);
}

/// Every product of two channels: the loops' division by 255 is exact.
TEST(SoftwareSpans, EveryTexelAndAlphaOverEveryPixelValue) {
  for (const char* name : {"portable", "sse2", "avx2"}) {
    const SpanLoops* loop = spanLoopsNamed(name);
    if (!loop) continue;
    std::vector<std::uint8_t> texels, picture, expected;
    for (int a = 0; a < 256; ++a)
      for (int v = 0; v < 256; ++v) {
        // Red takes each pair of value and alpha once, and the destination's red, 255 - v, meets
        // each weight 255 - a once. The other channels run through other mixes.
        const std::uint8_t t[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v),
                                   static_cast<std::uint8_t>(v ^ 0x5a), static_cast<std::uint8_t>(a)};
        const std::uint8_t p[4] = {static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v),
                                   static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(v)};
        texels.insert(texels.end(), t, t + 4);
        picture.insert(picture.end(), p, p + 4);
        expected.insert(expected.end(), p, p + 4);
        // Blends into the four bytes just appended, which start out equal to the picture's.
        referencePixel(expected.data() + expected.size() - 4, t, nullptr, false);
      }
    loop->blend(picture.data(), {texels.data(), nullptr}, 256 * 256, {}, false);
    EXPECT_EQ(picture, expected) << name;
  }
}

}  // namespace
