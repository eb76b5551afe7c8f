// The workshop as the player meets it: the start-up to the first frame, a frame of logic (no
// drawing) idle and along the recorded car-0 course, and one frame drawn on the offscreen
// software device. Heap calls and the heap's peak are counted by replacing the global
// allocation functions of this program.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/data/InputFile.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/Runner.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/render/Renderer.h"
#include "game/GameTypes.h"

// Every heap call of the process goes through these (the C library's, SDL's and the C++ ones,
// which call malloc), so the counts and the peak include pixel buffers as well as objects.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<long> gAllocations{0};
std::atomic<long> gLiveBytes{0};
std::atomic<long> gPeakBytes{0};
// BENCH_TRACE_ALLOCS=1: the call stack of every heap call in one steady idle frame, on stderr
// (bench/heap_sites.py groups and symbolises them), to find who allocates; =replay: of every call
// along the course; =steady: of those after the course's first second only.
std::atomic<bool> gTrace{false};
thread_local bool tInTrace = false;

void* note(void* p) {
  if (!p) return p;
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTrace.load(std::memory_order_relaxed) && !tInTrace) {
    tInTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kSep[] = "--- allocation\n";
    (void)!write(2, kSep, sizeof kSep - 1);
    backtrace_symbols_fd(frames, n, 2);
    tInTrace = false;
  }
  const long size = static_cast<long>(malloc_usable_size(p));
  const long live = gLiveBytes.fetch_add(size, std::memory_order_relaxed) + size;
  long peak = gPeakBytes.load(std::memory_order_relaxed);
  while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
  }
  return p;
}
void forget(void* p) {
  if (p) gLiveBytes.fetch_sub(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) { return note(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t m) { return note(__libc_calloc(n, m)); }
void* realloc(void* p, std::size_t n) {
  forget(p);
  void* q = __libc_realloc(p, n);
  if (!q && p && n) {
    // The old block is still there.
    const long size = static_cast<long>(malloc_usable_size(p));
    gLiveBytes.fetch_add(size, std::memory_order_relaxed);
    return q;
  }
  return note(q);
}
void free(void* p) {
  forget(p);
  __libc_free(p);
}
void* memalign(std::size_t a, std::size_t n) { return note(__libc_memalign(a, n)); }
void* aligned_alloc(std::size_t a, std::size_t n) { return note(__libc_memalign(a, n)); }
int posix_memalign(void** out, std::size_t a, std::size_t n) {
  void* p = __libc_memalign(a, n);
  if (!p) return ENOMEM;
  *out = note(p);
  return 0;
}
}

using namespace engine;

namespace {

std::string sourceRoot() { return CARWASH_SOURCE_DIR; }

void setUpOnce() {
  static const bool done = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Log::setStderr(std::getenv("BENCH_LOG") != nullptr);
    registerGameTypes(TypeRegistry::get());
    return true;
  }();
  (void)done;
}

/// One workshop session, as `carwash --headless --scene Workshop --seed 7` makes it.
struct Session {
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<Runner> runner;
  std::string error;

  explicit Session(bool draw, const std::vector<TimedInputEvent>* replay = nullptr, Vec2i size = {1280, 720}) {
    setUpOnce();
    platform = std::make_unique<HeadlessPlatform>(size);
    platform->setImageDecoder(std::make_shared<SdlImageDecoder>());
    platform->setTextRasterizer(std::make_shared<SdlTextRasterizer>());
    platform->setOnline(false);
    if (draw) {
      std::shared_ptr<RenderDevice> dev = SdlRenderDevice::offscreen(size.x, size.y, error);
      if (!dev) return;
      platform->setRenderDevice(dev);
    }
    if (replay) platform->schedule(*replay);
    world = std::make_unique<World>(platform.get());
    runner = std::make_unique<Runner>(*world, *platform);
    world->random().seed(7);
    world->service<SceneLibrary>().install(sourceRoot() + "/assets");
    if (!world->loadSceneNow("Workshop")) error = "the workshop does not load";
  }
  bool ok() const { return error.empty(); }
};

std::vector<TimedInputEvent> carZeroReplay(long& frames) {
  std::vector<TimedInputEvent> events;
  std::string err;
  readInputFile(sourceRoot() + "/tests/play/workshop_car0.replay", events, err);
  frames = 0;
  for (const auto& e : events) frames = std::max(frames, e.frame + 1);
  return events;
}

// Start-up to the first frame: the platform, the world, the scene load and one frame.
void startup(benchmark::State& state) {
  setUpOnce();
  for (auto _ : state) {
    Session s(false);
    if (!s.ok()) {
      state.SkipWithError(s.error.c_str());
      return;
    }
    s.runner->tick();
  }
}
BENCHMARK(startup)->Name("Startup/workshop")->Unit(benchmark::kMillisecond)->Iterations(5);

// The car-0 course as the replay test runs it: drawn on the software device in its last frame
// only (for the screenshot). The peak heap includes the device's textures (the software device
// keeps them in memory) and every decoded picture.
void replayWithScreenshot(benchmark::State& state) {
  long frames = 0;
  const std::vector<TimedInputEvent> replay = carZeroReplay(frames);
  double peakMb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gPeakBytes.store(gLiveBytes.load());
    const long heapBefore = gLiveBytes.load();
    state.ResumeTiming();
    Session s(true, &replay);
    if (!s.ok()) {
      state.SkipWithError(s.error.c_str());
      return;
    }
    Runner* runner = s.runner.get();
    s.world->service<Renderer>().setKeepLastFrame(true);
    s.world->service<Renderer>().setFrameFilter([runner, frames] { return runner->framesRun() + 1 >= frames; });
    for (long f = 0; f < frames; ++f) s.runner->tick();
    peakMb = static_cast<double>(gPeakBytes.load() - heapBefore) / (1024.0 * 1024.0);
  }
  state.counters["peak_heap_MB"] = peakMb;
}
BENCHMARK(replayWithScreenshot)->Name("WorkshopReplay/screenshot")->Unit(benchmark::kMillisecond)->Iterations(2);

// A frame of logic with no drawing, the workshop idle after it settled.
void logicIdle(benchmark::State& state) {
  Session s(false);
  if (!s.ok()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) s.runner->tick();
  if (std::getenv("BENCH_TRACE_ALLOCS")) {
    gTrace = true;
    s.runner->tick();
    gTrace = false;
  }
  const long before = gAllocations.load();
  long frames = 0;
  for (auto _ : state) {
    s.runner->tick();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(std::max(1L, frames));
}
BENCHMARK(logicIdle)->Name("WorkshopFrame/logic/idle")->Unit(benchmark::kMicrosecond);

// The whole car-0 course, frame by frame (logic only): time per frame, heap calls per frame (all
// of them, and those after the scene's first second: steady_allocs_per_frame), the frames of a
// drag under way (the finger held since an earlier frame) and how many of them made a heap call,
// and the peak heap of the whole session from before its scene load.
void logicReplay(benchmark::State& state) {
  long frames = 0;
  const std::vector<TimedInputEvent> replay = carZeroReplay(frames);
  double perFrameUs = 0, allocsPerFrame = 0, steadyAllocsPerFrame = 0, peakMb = 0;
  long paintingFrames = 0, paintingWithHeap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gPeakBytes.store(gLiveBytes.load());
    const long heapBefore = gLiveBytes.load();
    state.ResumeTiming();
    Session s(false, &replay);
    if (!s.ok()) {
      state.SkipWithError(s.error.c_str());
      return;
    }
    s.runner->tick();
    const long allocsBefore = gAllocations.load();
    const std::string traceMode = std::getenv("BENCH_TRACE_ALLOCS") ? std::getenv("BENCH_TRACE_ALLOCS") : "";
    gTrace = traceMode == "replay";
    const auto t0 = std::chrono::steady_clock::now();
    paintingFrames = paintingWithHeap = 0;
    constexpr long kFirstSecond = 60;
    long steadyAllocsBefore = allocsBefore;
    for (long f = 1; f < frames; ++f) {
      if (f == kFirstSecond) {
        steadyAllocsBefore = gAllocations.load(std::memory_order_relaxed);
        if (traceMode == "steady") gTrace = true;
      }
      const long before = gAllocations.load(std::memory_order_relaxed);
      s.runner->tick();
      // A frame of a drag already under way (the finger held since an earlier frame).
      const Input& in = s.world->service<Input>();
      if (in.mouseButton() && !in.mouseButtonDown()) {
        ++paintingFrames;
        paintingWithHeap += gAllocations.load(std::memory_order_relaxed) != before;
      }
    }
    const auto t1 = std::chrono::steady_clock::now();
    gTrace = false;
    perFrameUs = std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(frames - 1);
    allocsPerFrame = static_cast<double>(gAllocations.load() - allocsBefore) / static_cast<double>(frames - 1);
    steadyAllocsPerFrame = static_cast<double>(gAllocations.load() - steadyAllocsBefore) /
                           static_cast<double>(std::max(1L, frames - kFirstSecond));
    peakMb = static_cast<double>(gPeakBytes.load() - heapBefore) / (1024.0 * 1024.0);
  }
  state.counters["us_per_frame"] = perFrameUs;
  state.counters["allocs_per_frame"] = allocsPerFrame;
  state.counters["steady_allocs_per_frame"] = steadyAllocsPerFrame;
  state.counters["peak_heap_MB"] = peakMb;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["drag_frames"] = static_cast<double>(paintingFrames);
  state.counters["drag_frames_with_heap_calls"] = static_cast<double>(paintingWithHeap);
}
BENCHMARK(logicReplay)->Name("WorkshopFrame/logic/replay")->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame drawn on the offscreen software device, at 1280x720 and at 1920x1080: the mean of the
// same 300 frames after the first 30 whatever the speed (the scene changes as it runs, and a
// slower build measured over fewer frames would see other pictures).
void software(benchmark::State& state) {
  Session s(true, nullptr, {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  if (!s.ok()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) s.runner->tick();
  for (auto _ : state) s.runner->tick();
  state.counters["draw_calls"] = s.world->service<Renderer>().drawCallsLastFrame();
}
BENCHMARK(software)
    ->Name("WorkshopFrame/software")
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
