// The canvas's pixel work against the literal loops, on a 1920x1080 canvas with brush 24:
//   CanvasStamp/reference|fast     one circle stamp at a random position (fast keeps the
//                                  transparent count, the reference does not)
//   CanvasCoverage/scan|fast       one alpha-percentage computation
//   CanvasStroke/reference|fast    a 500-pixel interpolated stroke, the alpha percentage raised
//                                  every 30th stamp to one subscriber
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Event.h"
#include "game/canvas/CanvasPixels.h"
#include "game/canvas/PixelBuffer.h"
#include "game/canvas/StrokeWalk.h"
#include "game/canvas/ReferenceCanvas.h"

namespace {

// Times each canvas operation through the reference canvas and through the game's own pixel code,
// from the same starting pattern and the same positions, so that the pairs can be compared. Fast
// owns the buffers, tally and footprint and makes a short-lived view for each operation;
// makeReference prepares the other side. Set-up stays outside the timed loops, and what a stamp or
// stroke paints remains for the next iteration.
constexpr int kWidth = 1920, kHeight = 1080, kBrush = 24;

std::vector<engine::Vec2i> randomPositions() {
  // The fixed seed gives both sides of a pair the same sequence. The size is a power of two, so
  // the loops can wrap their index with & 4095.
  std::mt19937 rng(12345);
  std::vector<engine::Vec2i> out(4096);
  for (auto& p : out) p = {static_cast<int>(rng() % kWidth), static_cast<int>(rng() % kHeight)};
  return out;
}

/// Opaque canvas with a clearing image: what a layer over a car starts as.
struct Fast {
  PixelBuffer pixels{static_cast<size_t>(kWidth) * kHeight * 4};
  PixelBuffer clear{static_cast<size_t>(kWidth) * kHeight * 4};
  CanvasTally tally;
  CircleFootprint footprint{kBrush};
  int checkAlphaValue = 30;
  engine::Event<float> onAlpha;
  Fast() {
    // The cast keeps the low byte, so the pattern wraps: i = 37 gives 259, stored as 3.
    // makeReference must use the same formula.
    for (size_t i = 0; i < clear.size(); ++i) clear[i] = static_cast<std::uint8_t>(i * 7);
    view().copyFromClear();
  }
  // The view gets pointers into this object's buffers, so it must not outlive it.
  CanvasPixels view() { return {pixels.data(), clear.data(), {255, 255, 255, 255}, kWidth, kHeight, tally}; }
  void drawCircle(int x, int y, std::uint8_t alpha) {
    view().stampCircle(x, y, footprint, alpha);
    // Counts down across strokes, not per stroke: 500 calls raise 16 times and leave 20 counted
    // towards the next raise.
    if (--checkAlphaValue != 0) return;
    checkAlphaValue = 30;
    float value = view().alphaPercentage();
    if (!onAlpha.empty()) onAlpha.raise(value);
  }
};

reference::Canvas makeReference() {
  reference::Canvas c(kWidth, kHeight);
  // Must come before the fill, which loops over this buffer's own size.
  c.clearPixels.resize(c.pixels.size());
  for (size_t i = 0; i < c.clearPixels.size(); ++i) c.clearPixels[i] = static_cast<std::uint8_t>(i * 7);
  c.pixels = c.clearPixels;
  c.setBrushSize(kBrush);
  return c;
}

void StampReference(benchmark::State& state) {
  auto positions = randomPositions();
  reference::Canvas c = makeReference();
  size_t i = 0;
  for (auto _ : state) {
    auto p = positions[i++ & 4095];
    // i has already advanced, so the first stamp uses alpha 0 and the second 255. With an even
    // number of positions, each index keeps its alpha on every pass.
    c.paintColor.a = (i & 1) ? 0 : 255;
    reference::CircleStampOnly(c, p.x, p.y);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(StampReference)->Name("CanvasStamp/reference");

void StampFast(benchmark::State& state) {
  auto positions = randomPositions();
  Fast f;
  size_t i = 0;
  for (auto _ : state) {
    auto p = positions[i++ & 4095];
    f.view().stampCircle(p.x, p.y, f.footprint, (i & 1) ? 0 : 255);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(f.tally.transparent);
}
BENCHMARK(StampFast)->Name("CanvasStamp/fast");

void CoverageScan(benchmark::State& state) {
  reference::Canvas c = makeReference();
  for (auto _ : state) benchmark::DoNotOptimize(reference::ScanAlphaPercentage(c.pixels));
}
BENCHMARK(CoverageScan)->Name("CanvasCoverage/scan");

void CoverageFast(benchmark::State& state) {
  Fast f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.view().alphaPercentage());
    // Makes the compiler assume memory changed, so the percentage is not computed once and reused.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CoverageFast)->Name("CanvasCoverage/fast");

// A stroke of 500 walk positions (400 across, 100 up), placed anew each round.
void StrokeReference(benchmark::State& state) {
  auto positions = randomPositions();
  reference::Canvas c = makeReference();
  float seen = 0;
  c.onAlpha = [&](float v) { seen = v; };
  size_t i = 0;
  for (auto _ : state) {
    auto p = positions[i++ & 4095];
    // Keeps the whole line on the canvas: x0 is at most 1519, so the end is at most 1919; y0 is at
    // most 979, ending at 1079.
    int x0 = p.x % (kWidth - 400), y0 = p.y % (kHeight - 100);
    c.paintColor.a = 0;
    reference::DrawLine(c, x0, y0, x0 + 400, y0 + 100);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(StrokeReference)->Name("CanvasStroke/reference");

struct Listener {
  float seen = 0;
  void onAlpha(float v) { seen = v; }
};

void StrokeFast(benchmark::State& state) {
  auto positions = randomPositions();
  Fast f;
  Listener listener;
  // Without a subscriber drawCircle would skip the raise, and its cost would go unmeasured.
  f.onAlpha.subscribe(&listener, &Listener::onAlpha);
  size_t i = 0;
  for (auto _ : state) {
    auto p = positions[i++ & 4095];
    int x0 = p.x % (kWidth - 400), y0 = p.y % (kHeight - 100);
    walkStroke(x0, y0, x0 + 400, y0 + 100, kBrush / 4, [&](int x, int y) { f.drawCircle(x, y, 0); });
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(listener.seen);
}
BENCHMARK(StrokeFast)->Name("CanvasStroke/fast");

}  // namespace

BENCHMARK_MAIN();
