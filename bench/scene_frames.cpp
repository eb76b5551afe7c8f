// Every scene of the game as the player meets it, drawn: the start-up to its first drawn frame,
// and 600 frames along the recorded whole-game run (tests/play/whole_game_run2.replay), each
// frame drawn on the offscreen software device at 1280x720 (the slowest device the game runs
// on: no GPU). Counters: mean_ms and worst_ms of the frames in that scene, over_budget = frames
// above 16.7 ms, first_second_worst_ms = the worst of its first 60 frames (entering the scene).
//
// A scene's frames start with the frame that loads it: the old scene's last frame ends with the
// new scene's build, and draws the new scene's first picture, so that is where entering it would
// stall. The first scene (the main menu) is loaded before the first frame, as the game starts:
// its load (art waited for included) is SceneStartup's, not a frame's.
// BENCH_FRAMES=1 prints each of the first 60 frames' time on stderr.
//
//   ./dev bench SceneFrame        ./dev bench SceneStartup
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/data/InputFile.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/Runner.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "game/GameTypes.h"

using namespace engine;

namespace {

const std::string kRoot = CARWASH_SOURCE_DIR;
using Clock = std::chrono::steady_clock;

void setUpOnce() {
  static const bool done = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::setStderr(false);
    registerGameTypes(TypeRegistry::get());
    return true;
  }();
  (void)done;
}

/// A game as `carwash --headless --screenshot` makes it: every frame drawn offscreen.
struct Game {
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<Runner> runner;
  std::string error;

  Game(const std::string& prefs, const std::vector<TimedInputEvent>* input) {
    setUpOnce();
    platform = std::make_unique<HeadlessPlatform>(Vec2i{1280, 720});
    platform->setImageDecoder(std::make_shared<SdlImageDecoder>());
    platform->setTextRasterizer(std::make_shared<SdlTextRasterizer>());
    platform->setPreferenceFolder(prefs);
    std::shared_ptr<RenderDevice> dev = SdlRenderDevice::offscreen(1280, 720, error);
    if (!dev) return;
    platform->setRenderDevice(dev);
    if (input) platform->schedule(*input);
    world = std::make_unique<World>(platform.get());
    runner = std::make_unique<Runner>(*world, *platform);
    world->prefs().open(prefs);
    world->random().seed(3);
    world->service<SceneLibrary>().install(kRoot + "/assets");
  }
};

/// The second run's preferences (the first run's answers), in a folder of their own.
std::string secondRunPrefs() {
  const std::string dir = "/tmp/carwash-bench-prefs";
  std::system(("mkdir -p " + dir).c_str());
  std::ofstream(dir + "/prefs.txt") << "prefs 1\nConsentSet=0\nFirstTimeGamePlay=1\n";
  return dir;
}

struct Run {
  std::vector<TimedInputEvent> events;
  std::vector<std::pair<std::string, long>> scenes;  // name, first frame
};

const Run& recordedRun() {
  static const Run run = [] {
    Run r;
    const std::string path = kRoot + "/tests/play/whole_game_run2.replay";
    std::string err;
    readInputFile(path, r.events, err);
    std::ifstream f(path);
    const std::regex mark("# scene (\\S+) from frame (\\d+)");
    for (std::string l; std::getline(f, l);) {
      std::smatch m;
      if (std::regex_match(l, m, mark)) r.scenes.emplace_back(m[1], std::stol(m[2]));
    }
    return r;
  }();
  return run;
}

// Start-up to the first drawn frame of a scene: the platform, the world, the scene load (its
// art rasterised, its sounds decoded) and one frame drawn.
void startup(benchmark::State& state, std::string scene) {
  const std::string prefs = secondRunPrefs();
  for (auto _ : state) {
    Game g(prefs, nullptr);
    if (!g.error.empty() || !g.world->loadSceneNow(scene)) {
      state.SkipWithError(("cannot start " + scene + " " + g.error).c_str());
      return;
    }
    g.runner->tick();
  }
}

// 600 drawn frames of a scene, from where the recorded run enters it (the frames before are
// played undrawn, as fast as they go).
void frames(benchmark::State& state, std::string scene) {
  const Run& run = recordedRun();
  long from = -1;
  for (const auto& [name, f] : run.scenes)
    if (name == scene) {
      from = f;
      break;
    }
  if (from < 0) {
    state.SkipWithError(("no " + scene + " in the recorded run").c_str());
    return;
  }
  const std::string prefs = secondRunPrefs();
  std::vector<double> ms;
  for (auto _ : state) {
    Game g(prefs, &run.events);
    if (!g.error.empty() || !g.world->loadSceneNow("MainMenu")) {
      state.SkipWithError(g.error.c_str());
      return;
    }
    state.PauseTiming();
    // The run's marks name the first frame after the load; the load is the frame before it.
    while (g.runner->framesRun() + 2 < from) g.runner->tick();
    state.ResumeTiming();
    const bool print = std::getenv("BENCH_FRAMES") != nullptr;
    for (int i = 0; i < 600; ++i) {
      const auto t0 = Clock::now();
      g.runner->tick();
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (print && i < 60) std::fprintf(stderr, "%s frame %d (run frame %ld): %.2f ms\n", scene.c_str(), i, g.runner->framesRun(), ms.back());
    }
  }
  if (ms.empty()) return;
  double sum = 0, worst = 0, firstSecond = 0;
  long over = 0;
  for (size_t i = 0; i < ms.size(); ++i) {
    const double v = ms[i];
    sum += v;
    worst = std::max(worst, v);
    over += v > 1000.0 / 60.0;
    if (i % 600 < 60) firstSecond = std::max(firstSecond, v);
  }
  state.counters["first_second_worst_ms"] = firstSecond;
  state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
  state.counters["worst_ms"] = worst;
  state.counters["over_budget"] = static_cast<double>(over);
}

const char* const kScenes[] = {"MainMenu", "Loading", "CarSelection", "Road", "Workshop"};

[[maybe_unused]] const bool registered = [] {
  for (const char* s : kScenes) {
    benchmark::RegisterBenchmark((std::string("SceneStartup/") + s).c_str(), startup, std::string(s))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((std::string("SceneFrame/") + s).c_str(), frames, std::string(s))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
