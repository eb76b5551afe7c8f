// One frame of a world with 1,000 running tweens: 1,000 objects, each moving its world position
// back and forth forever (infinite yoyo, the default ease). The figure to watch is ns_per_tween.
#include <benchmark/benchmark.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int kTweens = 1000;

void frameWithTweens(benchmark::State& state) {
  engine::World world;
  auto& tweens = world.service<engine::Tweens>();
  for (int i = 0; i < kTweens; ++i) {
    engine::Object& o = world.createObject("Mover");
    o.transform().setPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
    engine::tweenMove(tweens, o.transform(), {static_cast<float>(i % 40), 10.0f + static_cast<float>(i / 40), 0},
                      0.5f + static_cast<float>(i % 7) * 0.1f)
        .setLoops(-1, engine::LoopType::Yoyo);
  }
  world.frame(1.0f / 60.0f);  // every tween has started
  for (auto _ : state) world.frame(1.0f / 60.0f);
  if (tweens.count() != kTweens) state.SkipWithError("tweens ended");
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(frameWithTweens)->Name("RuntimeFrame/tweens");

BENCHMARK_MAIN();
