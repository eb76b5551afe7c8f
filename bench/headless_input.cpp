// Cost of one frame's input on the headless platform while it replays a long input file: one
// iteration pumps one frame of a script of N events (a drag, one event a frame). The cost of a
// frame must not grow with what is left of the script.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

std::vector<engine::TimedInputEvent> drag(long events) {
  std::vector<engine::TimedInputEvent> script;
  script.reserve(static_cast<size_t>(events));
  for (long f = 0; f < events; ++f) {
    engine::InputEvent e;
    e.type = f == 0 ? engine::InputEvent::TouchDown
                    : (f + 1 == events ? engine::InputEvent::TouchUp : engine::InputEvent::TouchMove);
    e.finger = 0;
    e.position = {static_cast<float>(f % 1280), static_cast<float>(f % 720)};
    script.push_back({f, e});
  }
  return script;
}

void pumpFrame(benchmark::State& state) {
  const long events = state.range(0);
  const auto script = drag(events);
  auto platform = std::make_unique<engine::HeadlessPlatform>();
  engine::Input input;
  platform->schedule(script);
  for (auto _ : state) {
    if (platform->framesPumped() >= events) {  // replayed to the end: start again
      state.PauseTiming();
      platform = std::make_unique<engine::HeadlessPlatform>();
      platform->schedule(script);
      state.ResumeTiming();
    }
    platform->pumpEvents(input);
  }
}
BENCHMARK(pumpFrame)->Name("HeadlessInput/pumpFrame")->Arg(6400)->Arg(107000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
