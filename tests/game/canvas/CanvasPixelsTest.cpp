// The pixel kernels against the literal loops: same bytes, an exact transparent count, and a
// changed-rectangle that covers every changed byte.
#include <gtest/gtest.h>

#include <random>

#include "game/canvas/CanvasPixels.h"
#include "game/canvas/PixelBuffer.h"
#include "game/canvas/StrokeWalk.h"
#include "game/canvas/ReferenceCanvas.h"

namespace {

using engine::Color32;

/// The real kernels and the reference on the same starting pixels.
struct Pair {
  reference::Canvas ref;
  // `clear` stays empty unless the constructor is asked for a clear image; view() then passes a
  // null pointer instead of its data.
  PixelBuffer pixels, clear;
  // Shared by each view made from this pair, so the count and the dirty rectangle carry over from
  // one temporary view to the next.
  CanvasTally tally;
  bool hasClear;

  // Both sides start from identical bytes, so a later difference can only come from the operations
  // under test. The cast comes first so that the size is multiplied as size_t rather than int.
  Pair(int w, int h, bool withClear, std::mt19937& rng) : ref(w, h), pixels(static_cast<size_t>(w) * h * 4), hasClear(withClear) {
    // Random colours with plenty of alpha 0 and 255 so the counts move both ways.
    auto randomPixels = [&](std::vector<std::uint8_t>& v) {
      for (size_t i = 0; i < v.size(); ++i) {
        // Drawn for each byte but used only for alpha, the fourth byte of a pixel: 0 to 2 give
        // alpha 0, 3 and 4 give 255, and 5 to 7 give a random value. That is 3/8, 2/8 and 3/8 of
        // the pixels.
        int r = static_cast<int>(rng() % 8);
        v[i] = (i % 4 == 3) ? (r < 3 ? 0 : r < 5 ? 255 : static_cast<std::uint8_t>(rng())) : static_cast<std::uint8_t>(rng());
      }
    };
    randomPixels(ref.pixels);
    std::copy(ref.pixels.begin(), ref.pixels.end(), pixels.data());
    if (withClear) {
      ref.clearPixels.resize(ref.pixels.size());
      randomPixels(ref.clearPixels);
      clear = PixelBuffer(ref.clearPixels.size());
      std::copy(ref.clearPixels.begin(), ref.clearPixels.end(), clear.data());
    }
    // The pixels were copied in behind the tally's back, so it has to be counted once before
    // operations can keep it up to date. Clearing the rectangle afterwards leaves the first
    // operation to report its own changes only.
    view().recount();
    tally.dirty.clear();
  }
  CanvasPixels view() { return {pixels.data(), hasClear ? clear.data() : nullptr, ref.clearColor, ref.texWidth, ref.texHeight, tally}; }
  bool same() const { return std::equal(ref.pixels.begin(), ref.pixels.end(), pixels.data()); }
  // Counts alpha bytes equal to 0 in the real buffer; the reference supplies only the length. It
  // is the independent value that the running tally is held against.
  long long scanTransparent() const {
    long long t = 0;
    for (size_t i = 3; i < ref.pixels.size(); i += 4) t += pixels.data()[i] == 0;
    return t;
  }
};

/// Every byte that differs between `before` and the buffer lies inside the dirty rectangle.
void expectDirtyCovers(const std::vector<std::uint8_t>& before, const PixelBuffer& now, int w, const DirtyRect& d) {
  // The check goes one way: a rectangle larger than necessary passes, and so does any rectangle
  // when no byte changed. A failed ASSERT here leaves this helper, not the test that called it.
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == now.data()[i]) continue;
    // From byte index to pixel, rows first: with w = 97, byte 400 belongs to pixel 100, which is
    // (3, 1). The rectangle's x1 and y1 are exclusive.
    int p = static_cast<int>(i / 4), x = p % w, y = p / w;
    ASSERT_TRUE(x >= d.x0 && x < d.x1 && y >= d.y0 && y < d.y1) << "changed pixel (" << x << "," << y << ") outside";
  }
}

TEST(CanvasPixels, BufferIsAlignedAndZeroed) {
  // One pixel, a size that is not a multiple of 64, and a full 1920 x 1080 image.
  for (size_t bytes : {4u, 100u, 1920u * 1080u * 4u}) {
    PixelBuffer b(bytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data()) % 64, 0u);
    EXPECT_EQ(b.size(), bytes);
    EXPECT_TRUE(std::all_of(b.data(), b.data() + bytes, [](std::uint8_t v) { return v == 0; }));
  }
  EXPECT_TRUE(PixelBuffer(0).empty());
}

TEST(CanvasPixels, CircleStampMatchesTheLiteralLoopEverywhere) {
  std::mt19937 rng(7);
  for (bool withClear : {true, false}) {
    // One pair lives through all rounds, so each stamp lands on the results of the earlier ones
    // and an error in the count would carry forward.
    Pair p(97, 61, withClear, rng);  // odd sizes: spans end on every word position
    for (int round = 0; round < 600; ++round) {
      int r = 1 + static_cast<int>(rng() % 64);
      // Inside, across the edges and corners, and entirely off the canvas.
      int x = static_cast<int>(rng() % 180) - 40, y = static_cast<int>(rng() % 140) - 40;
      // Alpha 1 is listed by itself because it is the smallest value that still counts as opaque.
      std::uint8_t alphas[] = {0, 128, 255, 1, static_cast<std::uint8_t>(rng())};
      p.ref.paintColor.a = alphas[rng() % 5];
      // The reference reads the radius from its brush state while the kernel receives a footprint,
      // so both must be given the same r.
      p.ref.setBrushSize(r);
      auto before = p.ref.pixels;
      reference::CircleStampOnly(p.ref, x, y);
      p.view().stampCircle(x, y, CircleFootprint(r), p.ref.paintColor.a);
      ASSERT_TRUE(p.same()) << "r=" << r << " at " << x << "," << y << " alpha " << int(p.ref.paintColor.a);
      ASSERT_EQ(p.tally.transparent, p.scanTransparent());
      expectDirtyCovers(before, p.pixels, p.ref.texWidth, p.tally.dirty);
      // Emptied every round; otherwise the area gathered from earlier stamps could hide a changed
      // pixel that this stamp failed to report.
      p.tally.dirty.clear();
    }
  }
}

TEST(CanvasPixels, NegativeAndZeroRadiusBehaveAsTheOffsetFormula) {
  std::mt19937 rng(3);
  Pair p(40, 40, true, rng);
  for (int r : {0, -1, -3, -10}) {
    // The radius and the values derived from it are written directly instead of through
    // setBrushSize. For r = -3 they become -6, 9 and 36: the squares lose the sign, the doubled
    // value keeps it.
    p.ref.brushSize = r;
    p.ref.brushSizeX1 = 2 * r, p.ref.brushSizeXbrushSize = r * r, p.ref.brushSizeX4 = 4 * r * r;
    p.ref.paintColor.a = 77;
    reference::CircleStampOnly(p.ref, 20, 20);
    p.view().stampCircle(20, 20, CircleFootprint(r), 77);
    ASSERT_TRUE(p.same()) << r;
  }
}

TEST(CanvasPixels, FootprintOfRadiusOneAndTwentyFour) {
  CircleFootprint one(1);
  // (x-1, y), (x, y-1), (x, y): one row below holding dx 0, the centre row holding dx -1..0.
  ASSERT_EQ(one.area(), 3);
  // Both ends of a span are inclusive, so lo = hi = 0 is one pixel and -1..0 is two, which add up
  // to the area of 3.
  EXPECT_EQ(one.span(-1).lo, 0);
  EXPECT_EQ(one.span(-1).hi, 0);
  EXPECT_EQ(one.span(0).lo, -1);
  EXPECT_EQ(one.span(0).hi, 0);
  CircleFootprint big(24);
  // The shape is not symmetric: rows and the centre span run from -r to r - 1, here -24 to 23, and
  // the outermost row -24 holds the single offset 0.
  EXPECT_EQ(big.firstRow(), -24);
  EXPECT_EQ(big.lastRow(), 23);
  EXPECT_EQ(big.span(0).lo, -24);
  EXPECT_EQ(big.span(0).hi, 23);
  EXPECT_EQ(big.span(-24).lo, 0);
  EXPECT_EQ(big.span(-24).hi, 0);
}

TEST(CanvasPixels, EraseWithImageMatchesTheLiteralLoop) {
  std::mt19937 rng(11);
  for (bool withClear : {true, false}) {
    Pair p(64, 50, withClear, rng);
    for (int round = 0; round < 200; ++round) {
      int r = 1 + static_cast<int>(rng() % 40);
      // The centre ranges over x -30 to 89 and y -25 to 74 on a 64 x 50 canvas, so many circles
      // are cut by an edge or miss it.
      int x = static_cast<int>(rng() % 120) - 30, y = static_cast<int>(rng() % 100) - 25;
      p.ref.setBrushSize(r);
      auto before = p.ref.pixels;
      reference::EraseWithImage(p.ref, x, y);
      p.view().eraseCircle(x, y, CircleFootprint(r));
      ASSERT_TRUE(p.same());
      ASSERT_EQ(p.tally.transparent, p.scanTransparent());
      expectDirtyCovers(before, p.pixels, p.ref.texWidth, p.tally.dirty);
    }
  }
}

/// A custom brush with random alpha (some 0) of the given size.
std::vector<std::uint8_t> randomBrush(int w, int h, std::mt19937& rng) {
  std::vector<std::uint8_t> b(static_cast<size_t>(w) * h * 4);
  // About a quarter of the alpha bytes are forced to 0. The extra random draw happens for alpha
  // bytes alone, because the index test short-circuits.
  for (size_t i = 0; i < b.size(); ++i) b[i] = (i % 4 == 3 && rng() % 4 == 0) ? 0 : static_cast<std::uint8_t>(rng());
  return b;
}

// Works out the top-left start that the kernel expects from the pointer position that the
// reference takes. Both axes are offset by customBrushWidthHalf, and the lowest start is 0 in x
// but 1 in y.
void placeCustom(const reference::Canvas& c, int px, int py, int& sx, int& sy) {
  sx = px - c.customBrushWidthHalf, sy = py - c.customBrushWidthHalf;
  // Only one of the two limits applies. A 9 wide brush at px 58 on a width of 60 starts at 54,
  // would end at 63, and is moved to 51. An 80 wide brush gets 0 for px below 40 and otherwise 60
  // - 80 = -20, so the kernel must also cope with a negative start.
  if (sx < 0) sx = 0;
  else if (sx + c.customBrushWidth >= c.texWidth) sx = c.texWidth - c.customBrushWidth;
  if (sy < 1) sy = 1;
  else if (sy + c.customBrushHeight >= c.texHeight) sy = c.texHeight - c.customBrushHeight;
}

TEST(CanvasPixels, CustomBrushMatchesTheLiteralLoopAndStaysInRange) {
  std::mt19937 rng(5);
  struct Case {
    int bw, bh;
    float strength;
    bool lock;
  };
  // Brushes that fit, one wider and one taller than the canvas; weights up to 1 and far beyond.
  const Case cases[] = {{9, 7, 0.01f, false}, {16, 16, 0.39f, false}, {5, 5, 2.0f, false},
                        {80, 10, 0.2f, false}, {10, 70, 0.3f, false}, {12, 12, -1.0f, false}, {8, 8, 0.3f, true}};
  for (bool withClear : {true, false}) {
    for (const Case& k : cases) {
      Pair p(60, 45, withClear, rng);
      p.ref.customBrushBytes = randomBrush(k.bw, k.bh, rng);
      p.ref.customBrushWidth = k.bw, p.ref.customBrushHeight = k.bh, p.ref.customBrushWidthHalf = k.bw / 2;
      p.ref.brushAlphaStrength = k.strength;
      PixelBuffer lock;
      if (k.lock) {
        p.ref.lockMaskPixels.resize(p.ref.pixels.size());
        lock = PixelBuffer(p.ref.pixels.size());
        // Both masks get the same value, 0, 1 or 2, in the first byte of each pixel; the other
        // three bytes stay 0.
        for (size_t i = 0; i < lock.size(); i += 4) lock[i] = p.ref.lockMaskPixels[i] = static_cast<std::uint8_t>(rng() % 3);
      }
      for (int round = 0; round < 60; ++round) {
        int px = static_cast<int>(rng() % 100) - 20, py = static_cast<int>(rng() % 80) - 20;
        std::uint8_t alphas[] = {0, 128, 255, static_cast<std::uint8_t>(rng())};
        p.ref.paintColor.a = alphas[rng() % 4];
        int sx, sy;
        placeCustom(p.ref, px, py, sx, sy);
        // Starts from the reference's current weight, so that a stamp which leaves the weight
        // untouched still compares equal afterwards.
        float lastRef = p.ref.brushAlphaLerpVal, last = lastRef;
        auto before = p.ref.pixels;
        reference::DrawCustomBrush(p.ref, px, py);
        p.view().stampCustomBrush(sx, sy, p.ref.customBrushBytes.data(), k.bw, k.bh, k.strength, p.ref.paintColor.a,
                                  k.lock ? lock.data() : nullptr, last);
        ASSERT_TRUE(p.same()) << k.bw << "x" << k.bh << " at " << px << "," << py;
        // Exact float equality, so the kernel has to reach the same weight down to the last bit,
        // not merely a close one.
        ASSERT_EQ(last, p.ref.brushAlphaLerpVal);
        ASSERT_EQ(p.tally.transparent, p.scanTransparent());
        expectDirtyCovers(before, p.pixels, p.ref.texWidth, p.tally.dirty);
      }
    }
  }
}

TEST(CanvasPixels, DefaultStrengthMovesOpaqueToTwoFortyEight) {
  std::mt19937 rng(1);
  Pair p(8, 8, true, rng);
  CanvasPixels v = p.view();
  v.fill({10, 20, 30, 255});
  // Four brush pixels of four bytes, all 255.
  std::vector<std::uint8_t> brush(4 * 4, 255);
  float last = 0;
  v.stampCustomBrush(2, 2, brush.data(), 2, 2, 0.01f, 0, nullptr, last);
  // The weight is 0.01 * 255 * 0.01 = 0.0255. Moving alpha 255 towards 0 by that share takes off
  // 6.5 and leaves about 248.5, stored as 248. The colour bytes keep their filled values.
  EXPECT_EQ(p.pixels[(2 + 2 * 8) * 4 + 3], 248);
  EXPECT_EQ(p.pixels[(2 + 2 * 8) * 4 + 0], 10);
  EXPECT_FLOAT_EQ(last, 0.01f * 255 * 0.01f);
}

TEST(CanvasPixels, DrawPointWritesFourBytesInsideOnly) {
  std::mt19937 rng(2);
  Pair p(10, 10, true, rng);
  CanvasPixels v = p.view();
  const Color32 c{1, 2, 3, 0};
  auto before = p.ref.pixels;
  // Outside the buffer: nothing; a misaligned index touches two pixels and is counted right.
  for (long long at : {-4LL, -1LL, 397LL, 400LL, 1000LL}) v.drawPoint(at, c);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), p.pixels.data()));
  EXPECT_TRUE(p.tally.dirty.empty());
  // 42 is the third byte of pixel 10, so 1 and 2 land on its blue and alpha while 3 and 0 land on
  // red and green of pixel 11. Pixel 10 thus ends with alpha 2 and counts as opaque, although the
  // colour's own alpha is 0.
  for (long long at : {0LL, 396LL, 42LL, 57LL}) {
    v.drawPoint(at, c);
    EXPECT_EQ(p.pixels[static_cast<size_t>(at)], 1);
    EXPECT_EQ(p.pixels[static_cast<size_t>(at) + 3], 0);
    EXPECT_EQ(p.tally.transparent, p.scanTransparent());
  }
  // The reference is never painted in this test, so `before` is still the starting image and the
  // rectangle must cover all four writes together.
  expectDirtyCovers(before, p.pixels, 10, p.tally.dirty);
}

TEST(CanvasPixels, AlphaPercentageIsTheScanValue) {
  // 100 pixels: 75 transparent gives 50, none -100, all +100; alpha 1 counts as opaque.
  struct Case {
    // The first `transparent` pixels get alpha 0 and the rest 200. The result is the transparent
    // share minus the opaque share in percent: 74 of 100 gives 74 - 26 = 48.
    int transparent;
    int alphaOneToo;
    float expected;
  };
  for (Case k : {Case{75, 0, 50.0f}, Case{0, 0, -100.0f}, Case{100, 0, 100.0f}, Case{25, 0, -50.0f}, Case{50, 0, 0.0f}, Case{74, 1, 48.0f}}) {
    PixelBuffer b(400);
    std::vector<std::uint8_t> copy(400);
    for (int i = 0; i < 100; ++i) b[static_cast<size_t>(i) * 4 + 3] = i < k.transparent ? 0 : 200;
    // Turns the first opaque pixel, index 74 in the last case, from alpha 200 to 1. Were it taken
    // for transparent, the result would be 50 instead of 48.
    if (k.alphaOneToo) b[static_cast<size_t>(k.transparent) * 4 + 3] = 1;
    std::copy(b.data(), b.data() + 400, copy.begin());
    CanvasTally tally;
    CanvasPixels v(b.data(), nullptr, {}, 10, 10, tally);
    v.recount();
    EXPECT_EQ(v.alphaPercentage(), k.expected);
    EXPECT_EQ(v.alphaPercentage(), reference::ScanAlphaPercentage(copy));
  }
}

TEST(CanvasPixels, TransparentCountSurvivesLongRandomSequences) {
  std::mt19937 rng(99);
  for (bool withClear : {true, false}) {
    Pair p(131, 77, withClear, rng);
    std::vector<std::uint8_t> brush = randomBrush(11, 9, rng);
    // The reference supplies only the starting pixels and the size here. What is tested is that
    // the running count equals a fresh scan after each step of a mixed sequence.
    for (int op = 0; op < 4000; ++op) {
      CanvasPixels v = p.view();
      int x = static_cast<int>(rng() % 170) - 20, y = static_cast<int>(rng() % 110) - 15;
      std::uint8_t a = std::array<std::uint8_t, 4>{0, 128, 255, static_cast<std::uint8_t>(rng())}[rng() % 4];
      float last = 0;
      // Half of the draws, 8 to 15, are circle stamps. The three whole-canvas operations get one
      // draw each, so that partial edits have time to pile up between them.
      switch (rng() % 16) {
        case 0: v.fill({1, 2, 3, static_cast<std::uint8_t>(rng() % 2 ? 0 : 9)}); break;
        case 1: v.copyFromClear(); break;
        case 2: v.zeroAlpha(); break;
        case 3: case 4: v.eraseCircle(x, y, CircleFootprint(1 + static_cast<int>(rng() % 30))); break;
        // The start is not clamped to the canvas here, so the brush may hang over an edge or lie
        // wholly outside.
        case 5: case 6: v.stampCustomBrush(x, y, brush.data(), 11, 9, 0.3f, a, nullptr, last); break;
        // Offsets run from -4 to 40351 while the buffer holds 40348 bytes, which covers misaligned
        // positions and refused ones at both ends.
        case 7: v.drawPoint(static_cast<long long>(rng() % (131 * 77 * 4 + 8)) - 4, {1, 1, 1, a}); break;
        default: v.stampCircle(x, y, CircleFootprint(1 + static_cast<int>(rng() % 40)), a); break;
      }
      ASSERT_EQ(p.tally.transparent, p.scanTransparent()) << "after op " << op;
      ASSERT_EQ(v.alphaPercentage(), reference::ScanAlphaPercentage(std::vector<std::uint8_t>(p.pixels.data(), p.pixels.data() + p.pixels.size())));
    }
  }
}

TEST(CanvasPixels, WholeCanvasOperations) {
  std::mt19937 rng(4);
  Pair p(33, 17, true, rng);
  CanvasPixels v = p.view();
  auto colours = std::vector<std::uint8_t>(p.pixels.data(), p.pixels.data() + p.pixels.size());
  v.zeroAlpha();
  for (size_t i = 0; i < colours.size(); ++i) ASSERT_EQ(p.pixels[i], i % 4 == 3 ? 0 : colours[i]);
  EXPECT_EQ(v.alphaPercentage(), 100.0f);
  // A whole-canvas operation has to report the full 33 x 17 area, including pixels whose alpha was
  // 0 already.
  EXPECT_EQ(p.tally.dirty.rect(), (engine::RectI{0, 0, 33, 17}));
  v.copyFromClear();
  EXPECT_TRUE(std::equal(p.clear.data(), p.clear.data() + p.clear.size(), p.pixels.data()));
  EXPECT_EQ(p.tally.transparent, p.scanTransparent());
  v.fill({255, 255, 255, 255});
  EXPECT_TRUE(std::all_of(p.pixels.data(), p.pixels.data() + p.pixels.size(), [](std::uint8_t b) { return b == 255; }));
  EXPECT_EQ(v.alphaPercentage(), -100.0f);
}

// --- The stroke walk --------------------------------------------------------------------------

std::vector<engine::Vec2i> walk(int x0, int y0, int x1, int y1, int spacing) {
  std::vector<engine::Vec2i> out;
  walkStroke(x0, y0, x1, y1, spacing, [&](int x, int y) { out.push_back({x, y}); });
  return out;
}

TEST(StrokeWalk, VisitsAFourConnectedStaircase) {
  using V = std::vector<engine::Vec2i>;
  // Seven points, 3 + 3 + 1, with the x step taken first at each corner.
  EXPECT_EQ(walk(0, 0, 3, 3, 0), (V{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}));
  // A spacing of n skips n points before each visit. With 6, only the seventh of the seven points
  // is visited, so the start is left out.
  EXPECT_EQ(walk(0, 0, 3, 3, 6), (V{{3, 3}}));
  EXPECT_EQ(walk(5, 5, 5, 5, 0), (V{{5, 5}}));
  EXPECT_TRUE(walk(5, 5, 5, 5, 6).empty());
  V row;
  // Visits begin at 100 + 6 and follow every 7 pixels. The last is 197, so the end point 200 is
  // not visited.
  for (int x = 106; x <= 197; x += 7) row.push_back({x, 50});
  EXPECT_EQ(walk(100, 50, 200, 50, 6), row);
}

TEST(StrokeWalk, MatchesTheLiteralWalkInEveryDirection) {
  std::mt19937 rng(8);
  reference::Canvas c;
  for (int round = 0; round < 2000; ++round) {
    int x0 = static_cast<int>(rng() % 200) - 100, y0 = static_cast<int>(rng() % 200) - 100;
    int x1 = static_cast<int>(rng() % 200) - 100, y1 = static_cast<int>(rng() % 200) - 100;
    c.brushSizeDiv4 = static_cast<int>(rng() % 8);
    std::vector<engine::Vec2i> all, expected;
    walkStroke(x0, y0, x1, y1, 0, [&](int x, int y) { all.push_back({x, y}); });
    // Each step moves along one axis, so the full walk has |dx| + |dy| + 1 points, and a walk of
    // zero length still has one.
    ASSERT_EQ(all.size(), static_cast<size_t>(std::abs(x1 - x0) + std::abs(y1 - y0) + 1));
    for (size_t i = 1; i < all.size(); ++i)
      ASSERT_EQ(std::abs(all[i].x - all[i - 1].x) + std::abs(all[i].y - all[i - 1].y), 1);
    reference::Walk(c, x0, y0, x1, y1, [&](int x, int y) { expected.push_back({x, y}); });
    ASSERT_EQ(walk(x0, y0, x1, y1, c.brushSizeDiv4), expected);
  }
}

}  // namespace
