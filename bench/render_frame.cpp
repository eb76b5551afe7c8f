// Rendering costs: one offscreen frame of the demo scene with 200 extra sprites, and updating a
// 1024x1024 mesh texture whole vs by a 64x64 rectangle (as the paint canvas does).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/demo/DemoScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Runner.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// The source tree's assets, found from this file's path (benchmarks get no assets option).
std::string assetsRoot() {
  std::string f = __FILE__;
  return f.substr(0, f.rfind("/bench/")) + "/assets";
}

void quietDummyVideo() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Log::setStderr(false);
}

void BM_DemoFrame200Sprites(benchmark::State& state) {
  quietDummyVideo();
  HeadlessPlatform platform({1280, 720});
  platform.setTextRasterizer(std::make_shared<SdlTextRasterizer>());
  std::string err;
  std::shared_ptr<RenderDevice> dev = SdlRenderDevice::offscreen(1280, 720, err);
  if (!dev) {
    state.SkipWithError(err.c_str());
    return;
  }
  platform.setRenderDevice(dev);
  World world(&platform);
  Runner runner(world, platform);
  world.service<Renderer>();
  world.random().seed(7);
  demo::registerDemoScene(world, {200, demo::findDemoFont(assetsRoot())});
  world.loadSceneNow("Demo");
  runner.tick();  // device textures made, text rasterised
  for (auto _ : state) runner.tick();
  state.counters["draw_calls"] = world.service<Renderer>().drawCallsLastFrame();
}
BENCHMARK(BM_DemoFrame200Sprites)->Unit(benchmark::kMicrosecond);

// The texture is drawn once so that it has a device texture; the loop then only uploads.
struct UploadRig {
  std::shared_ptr<SdlRenderDevice> dev;
  AssetRef<Texture> tex;
  bool ok = false;
  UploadRig() {
    quietDummyVideo();
    std::string err;
    dev = SdlRenderDevice::offscreen(256, 256, err);
    if (!dev) return;
    tex = Texture::create(1024, 1024);
    ok = tex->deviceTexture(*dev) != 0;
  }
};

void BM_TextureUploadWhole1024(benchmark::State& state) {
  UploadRig rig;
  if (!rig.ok) {
    state.SkipWithError("no device");
    return;
  }
  AlignedBytes src(1024 * 1024 * 4);
  for (auto _ : state) {
    src.data()[0]++;
    rig.tex->upload(src.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024 * 4);
}
BENCHMARK(BM_TextureUploadWhole1024)->Unit(benchmark::kMicrosecond);

void BM_TextureUploadRect64(benchmark::State& state) {
  UploadRig rig;
  if (!rig.ok) {
    state.SkipWithError("no device");
    return;
  }
  AlignedBytes src(64 * 64 * 4);
  int i = 0;
  for (auto _ : state) {
    src.data()[0]++;
    const int x = (i * 64) % 1024, y = ((i / 16) * 64) % 1024;
    rig.tex->uploadRect({x, y, 64, 64}, src.data(), 64 * 4);
    ++i;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 64 * 64 * 4);
}
BENCHMARK(BM_TextureUploadRect64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
