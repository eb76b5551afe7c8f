// CanvasStamp/peer: the same round, hard, opaque dab of radius 24 at random positions on a
// 1920x1080 surface, rendered by Debian's libmypaint on its fixed tiled surface, single-threaded.
// A peer to compare CanvasStamp/fast against, not a like-for-like: libmypaint blends all four
// channels of 16-bit premultiplied tiles, while the canvas writes one alpha byte per pixel.
// Built only when libmypaint is installed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr float kRadius = 24;

void StampPeer(benchmark::State& state) {
  std::mt19937 rng(12345);
  std::vector<std::pair<float, float>> positions(4096);
  for (auto& p : positions) p = {static_cast<float>(rng() % kWidth), static_cast<float>(rng() % kHeight)};
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kWidth, kHeight);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = positions[i++ & 4095];
    mypaint_surface_begin_atomic(surface);
    // Black, opaque, hardness 1, normal blending (alpha_eraser 1), round, no lock or colorize.
    mypaint_surface_draw_dab(surface, p.first, p.second, kRadius, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0);
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(surface, &roi);
    benchmark::ClobberMemory();
  }
  mypaint_surface_unref(surface);
}
BENCHMARK(StampPeer)->Name("CanvasStamp/peer");

}  // namespace

int main(int argc, char** argv) {
  // libmypaint processes dabs with OpenMP; one thread, as the game paints on one.
  setenv("OMP_NUM_THREADS", "1", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
