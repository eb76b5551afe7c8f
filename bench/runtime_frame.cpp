// Frame overhead of the runtime: one iteration is one whole frame of 10,000 behaviours with an
// empty per-frame step (goal: under 20 ns per behaviour).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/platform/Runner.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

class Idle : public engine::Behaviour {
 public:
  void onFrame() override {}
};

void behaviours(benchmark::State& state) {
  const int count = 10000;
  engine::HeadlessPlatform platform;
  engine::World world(&platform);
  engine::Runner runner(world, platform);
  world.registerScene("Bench", [count](engine::World& w) {
    for (int i = 0; i < count; ++i) w.createObject("B").addComponent<Idle>();
    return true;
  });
  world.loadSceneNow("Bench");
  runner.tick();  // starts
  for (auto _ : state) runner.tick();
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(behaviours)->Name("RuntimeFrame/behaviours")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
