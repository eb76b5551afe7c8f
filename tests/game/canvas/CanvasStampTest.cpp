// Stamps through the canvas component: paint alphas, custom brush placement, the 30-stamp
// alpha percentage, and the repaired edge cases.
#include <gtest/gtest.h>

#include <random>

#include "CanvasScene.h"
#include "ReferenceCanvas.h"

namespace {

using canvastest::CanvasScene;
using canvastest::SceneOptions;

struct Listener {
  std::vector<float> values;
  void onAlpha(float v) { values.push_back(v); }
};

float scanPercentage(const VelmorMasking& c) {
  return reference::ScanAlphaPercentage(std::vector<std::uint8_t>(c.pixels.data(), c.pixels.data() + c.pixels.size()));
}

TEST(CanvasStamp, PaintAlphaZeroHalfAndRestore) {
  auto image = canvastest::patternImage(64, 48);
  for (std::uint8_t alpha : {0, 128, 255}) {
    CanvasScene s({.image = image});
    VelmorMasking& c = *s.canvas;
    c.SetBrushSize(10);
    c.ClearImageWithAlphaZero();
    for (std::size_t k = 3; k < c.pixels.size(); k += 8) c.pixels[k] = 90;  // mixed starting alphas
    auto before = s.bytes();
    c.paintColor = {1, 2, 3, alpha};
    c.DrawCircle(30, 20);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * 64 + x) * 4;
        const int dx = x - 30, dy = y - 20;
        const bool in = dx >= -10 && dx < 10 && dy >= -10 && dy < 10 && dx * dx + dy * dy <= 100;
        const std::uint8_t want = !in ? before[at + 3] : alpha == 255 ? image->pixels()[at + 3] : alpha;
        ASSERT_EQ(c.pixels[at + 3], want) << x << "," << y;
        for (int b = 0; b < 3; ++b) ASSERT_EQ(c.pixels[at + b], before[at + b]);
      }
  }
}

TEST(CanvasStamp, EveryThirtiethStampRaisesTheScanValue) {
  CanvasScene s;
  VelmorMasking& c = *s.canvas;
  Listener l;
  c.OnPrecentageAlphaChange.subscribe(&l, &Listener::onAlpha);
  c.SetBrushSize(5);
  c.paintColor.a = 0;
  for (int k = 0; k < 29; ++k) c.DrawCircle(3 * k, 40);
  EXPECT_TRUE(l.values.empty());
  c.DrawCircle(100, 40);
  ASSERT_EQ(l.values.size(), 1u);
  EXPECT_EQ(l.values[0], scanPercentage(c));
  // Clearing in between does not restart the count.
  for (int k = 0; k < 10; ++k) c.DrawCircle(k, 10);
  c.ClearImageWithAlphaZero();
  for (int k = 0; k < 19; ++k) c.DrawCircle(k, 10);
  EXPECT_EQ(l.values.size(), 1u);
  c.DrawCircle(1, 1);
  ASSERT_EQ(l.values.size(), 2u);
  EXPECT_EQ(l.values[1], 100.0f);
  // Unsubscribed: the count still runs and restarts at 30.
  c.OnPrecentageAlphaChange.unsubscribe(&l, &Listener::onAlpha);
  c.OnPrecentageAlphaChange.unsubscribe(&l, &Listener::onAlpha);  // not subscribed: nothing happens
  for (int k = 0; k < 30; ++k) c.DrawCircle(k, k);
  EXPECT_EQ(c.checkAlphaValue, 30);
  EXPECT_EQ(l.values.size(), 2u);
}

TEST(CanvasStamp, SubscriberThatResetsTheCanvasMidStroke) {
  auto image = canvastest::patternImage(160, 90);
  CanvasScene s({.image = image});
  VelmorMasking& c = *s.canvas;
  c.paintColor.a = 0;
  c.SetBrushSize(4);  // spacing 1: a stamp every second walk position
  int calls = 0;
  c.OnPrecentageAlphaChange.subscribe(&c, 1, [&](float) {
    ++calls;
    c.ClearImageWithImage();
  });
  c.DrawLine(0, 45, 159, 45);  // 160 positions, 80 stamps: two resets
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(c.checkAlphaValue, 10);
  EXPECT_EQ(c.transparentPixelCount(), s.scanTransparent());
  // What the last 20 stamps erased after the second reset is all that differs from the image.
  EXPECT_EQ(s.alphaAt(150, 45), 0);
  EXPECT_EQ(s.alphaAt(40, 45), image->pixels()[(45 * 160 + 40) * 4 + 3]);
}

TEST(CanvasStamp, ExactCountAcrossLongRandomSequences) {
  CanvasScene s({.image = canvastest::patternImage(96, 64)});
  VelmorMasking& c = *s.canvas;
  // Each raised value against a scan taken at that moment (mid-stroke for lines).
  std::vector<std::pair<float, float>> raised;
  c.OnPrecentageAlphaChange.subscribe(&c, 2, [&](float v) { raised.push_back({v, scanPercentage(c)}); });
  std::mt19937 rng(21);
  std::size_t seen = 0;
  for (int op = 0; op < 3000; ++op) {
    const int x = static_cast<int>(rng() % 130) - 15, y = static_cast<int>(rng() % 90) - 12;
    c.paintColor.a = std::array<std::uint8_t, 4>{0, 128, 255, 1}[rng() % 4];
    switch (rng() % 20) {
      case 0: c.ClearImageWithAlphaZero(); break;
      case 1: c.ClearImageWithImage(); break;
      case 2: c.EraseWithImage(x, y); break;
      case 3: c.DrawPoint(x, y); break;
      case 4: c.DrawPoint(static_cast<int>(rng() % 30000) - 100); break;
      case 5: c.SetBrushSize(1 + static_cast<int>(rng() % 30)); break;
      case 6: c.DrawLine(x, y, static_cast<int>(rng() % 96), static_cast<int>(rng() % 64)); break;
      case 7: if (op % 500 == 7) c.InitializeEverything(); break;
      default: c.DrawCircle(x, y); break;
    }
    ASSERT_EQ(c.transparentPixelCount(), s.scanTransparent()) << "op " << op;
    for (; seen < raised.size(); ++seen) ASSERT_EQ(raised[seen].first, raised[seen].second) << "op " << op;
  }
  EXPECT_GT(seen, 20u);
}

/// A canvas with one opaque custom brush of the given size, in CustomBrush mode.
CanvasScene customCanvas(int bw, int bh, std::function<void(VelmorMasking&)> extra = nullptr) {
  SceneOptions o;
  o.configure = [=](VelmorMasking& c) {
    auto brush = engine::Texture::create(bw, bh);
    std::fill(brush->pixels(), brush->pixels() + brush->byteSize(), 255);
    c.customBrushes = {brush};
    c.drawMode = DrawMode::CustomBrush;
    c.brushAlphaStrength = 100.0f / 255.0f;  // weight 1: each stamp lands on the target
    c.paintColor.a = 0;
    if (extra) extra(c);
  };
  return CanvasScene(o);
}

/// One custom stamp where the pointer presses (the connecting walk of one position stamps nothing).
void pressAt(CanvasScene& s, int x, int y) {
  s.mouseDown(static_cast<float>(x), static_cast<float>(y));
  s.mouseUp(static_cast<float>(x), static_cast<float>(y));
}

/// Bounding box of the transparent pixels: x0, y0, x1, y1 (inclusive), or x0 = -1 when none.
std::array<int, 4> transparentBox(const CanvasScene& s) {
  std::array<int, 4> b{-1, -1, -1, -1};
  for (int y = 0; y < s.canvas->texHeight; ++y)
    for (int x = 0; x < s.canvas->texWidth; ++x)
      if (s.alphaAt(x, y) == 0) {
        if (b[0] < 0) b = {x, y, x, y};
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
      }
  return b;
}

TEST(CanvasStamp, CustomBrushPlacementKeepsTheBrushInside) {
  CanvasScene s = customCanvas(8, 6);
  VelmorMasking& c = *s.canvas;
  ASSERT_EQ(c.customBrushWidthHalf, 4);
  ASSERT_EQ(c.texWidthMinusCustomBrushWidth, 152);
  struct Case {
    int px, py;
    std::array<int, 4> box;
  };
  // Centre placement uses half the width on both axes; row 0 is never written; the far edges
  // put the brush's last row and column on the canvas's last ones.
  for (Case k : {Case{50, 40, {46, 36, 53, 41}}, Case{0, 0, {0, 1, 7, 6}}, Case{159, 89, {152, 84, 159, 89}},
                 Case{157, 2, {152, 1, 159, 6}}}) {
    c.ClearImage();
    pressAt(s, k.px, k.py);
    EXPECT_EQ(transparentBox(s), k.box) << k.px << "," << k.py;
  }
}

TEST(CanvasStamp, CustomBrushRepairs) {
  // A brush larger than the canvas writes only what falls inside.
  {
    CanvasScene s = customCanvas(200, 100);
    pressAt(s, 80, 40);
    EXPECT_EQ(transparentBox(s), (std::array<int, 4>{0, 1, 159, 89}));  // row 0 is never used
    EXPECT_EQ(s.canvas->transparentPixelCount(), s.scanTransparent());
  }
  // The lock area allows nothing (nothing writes the mask), but the stamp still counts.
  {
    CanvasScene s = customCanvas(8, 8, [](VelmorMasking& c) { c.useLockArea = true; });
    pressAt(s, 50, 50);
    EXPECT_EQ(transparentBox(s)[0], -1);
    EXPECT_EQ(s.canvas->checkAlphaValue, 29);
  }
  // A selected brush that is not in the list: a warning naming the canvas, stamps write nothing.
  {
    CanvasScene s = customCanvas(8, 8, [](VelmorMasking& c) { c.selectedBrush = 3; });
    s.tw.expectLog("selectedBrush 3 is not one of the 1 customBrushes");
    const auto& e = s.tw.log().entries();
    auto it = std::find_if(e.begin(), e.end(), [](const engine::LogEntry& x) { return x.text.find("selectedBrush 3") == 0; });
    ASSERT_NE(it, e.end());
    EXPECT_EQ(it->level, engine::LogLevel::Warning);
    EXPECT_EQ(it->context, "Canvas");
    s.mouseDown(50, 50);
    s.mouseMove(52, 50);
    s.mouseUp(52, 50);
    EXPECT_EQ(transparentBox(s)[0], -1);
    EXPECT_EQ(s.canvas->checkAlphaValue, 28);
  }
  // Weights far above 1 overshoot the target; the byte is kept in range.
  {
    CanvasScene s = customCanvas(4, 4, [](VelmorMasking& c) { c.brushAlphaStrength = 5.0f, c.paintColor.a = 200; });
    s.canvas->ClearImageWithAlphaZero();
    pressAt(s, 50, 50);
    EXPECT_EQ(s.alphaAt(50, 50), 255);
    s.canvas->paintColor.a = 0;
    pressAt(s, 50, 50);
    EXPECT_EQ(s.alphaAt(50, 50), 0);
  }
}

TEST(CanvasStamp, WithoutClearingImageRestoringBringsBackTheClearColour) {
  CanvasScene s;
  VelmorMasking& c = *s.canvas;
  c.SetBrushSize(6);
  c.paintColor = {5, 6, 7, 0};
  c.DrawCircle(40, 40);
  c.DrawPoint(40, 40);
  ASSERT_EQ(s.alphaAt(41, 41), 0);
  c.paintColor.a = 255;
  c.DrawCircle(40, 40);
  EXPECT_EQ(s.alphaAt(41, 41), 255);
  EXPECT_EQ(c.pixels[(40 * 160 + 40) * 4], 5);  // colours are not touched by the stamp
  c.EraseWithImage(40, 40);
  for (int b = 0; b < 4; ++b) EXPECT_EQ(c.pixels[(40 * 160 + 40) * 4 + b], 255);
  EXPECT_TRUE(std::all_of(c.pixels.data(), c.pixels.data() + c.pixels.size(), [](std::uint8_t v) { return v == 255; }));
}

TEST(CanvasStamp, PointsOutsideTheCanvasDoNothing) {
  CanvasScene s;
  VelmorMasking& c = *s.canvas;
  c.paintColor = {1, 2, 3, 4};
  auto before = s.bytes();
  for (auto p : std::vector<engine::Vec2i>{{-1, 0}, {160, 0}, {0, 90}, {0, -1}, {INT_MAX, INT_MAX}}) c.DrawPoint(p.x, p.y);
  for (int pixel : {-4, -1, 160 * 90 * 4 - 3, 160 * 90 * 4, INT_MAX}) c.DrawPoint(pixel);
  EXPECT_EQ(s.bytes(), before);
  c.DrawPoint(159, 89);
  EXPECT_EQ(c.pixels[(89 * 160 + 159) * 4 + 2], 3);
  c.DrawPoint(8);
  EXPECT_EQ(c.pixels[8 + 3], 4);
  EXPECT_EQ(c.checkAlphaValue, 30);  // points are not stamps
}

TEST(CanvasStamp, GridSnapping) {
  struct Case {
    int resolution;
    int gridSize;
    int in, out;
  };
  // 160 / 16 = 10; a resolution of 0 or above the width gives no grid, so no snapping.
  for (Case k : {Case{16, 10, 37, 30}, Case{16, 10, -7, 0}, Case{16, 10, -17, -10}, Case{0, 0, 37, 37}, Case{500, 0, 37, 37},
                 Case{-16, -10, 37, 30}}) {
    CanvasScene s({.configure = [k](VelmorMasking& c) { c.gridResolution = k.resolution; }});
    EXPECT_EQ(s.canvas->gridSize, k.gridSize);
    EXPECT_EQ(s.canvas->SnapToGrid(k.in), k.out);
  }
}

}  // namespace
