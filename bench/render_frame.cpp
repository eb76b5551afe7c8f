// Rendering costs: one offscreen frame of the demo scene with 200 extra sprites, updating a
// 1024x1024 mesh texture whole vs by a 64x64 rectangle (as the paint canvas does), and the
// software triangle filler on a 1920x1080 picture (sprites as the renderer sends them, beside a
// plain memset of the same picture for the memory's own speed).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>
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
#include "engine/render/SoftwareRaster.h"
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

/// A 1920x1080 picture and one texture, random texels with the given share of opaque, clear
/// and in-between alphas.
struct RasterRig {
  std::vector<std::uint8_t> picture, texels;
  RasterImage target, texture;
  RasterRig(int texW, int texH, int opaquePercent, int clearPercent) {
    picture.assign(1920u * 1080u * 4u, 90);
    texels.resize(static_cast<size_t>(texW) * texH * 4);
    std::mt19937 rng(3);
    for (size_t i = 0; i < texels.size(); i += 4) {
      for (int k = 0; k < 3; ++k) texels[i + k] = static_cast<std::uint8_t>(rng());
      const int kind = static_cast<int>(rng() % 100);
      texels[i + 3] = kind < opaquePercent ? 255 : kind < opaquePercent + clearPercent ? 0 : static_cast<std::uint8_t>(rng());
    }
    target = {picture.data(), 1920, 1080, 1920 * 4};
    texture = {texels.data(), texW, texH, texW * 4};
  }
  /// A sprite as the renderer sends one: corners bottom-left first (rows flipped), split
  /// bottom-left to top-right; turned by `angle` about its centre.
  void sprite(float x, float y, float w, float h, Color32 c, float angle = 0.0f, const Color32* corners = nullptr) {
    const float cx = x + w / 2, cy = y + h / 2, cs = std::cos(angle), sn = std::sin(angle);
    auto at = [&](float dx, float dy, float u, float v, int i) {
      return DeviceVertex{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs, corners ? corners[i] : c, u, v};
    };
    const DeviceVertex v[4] = {at(-w / 2, h / 2, 0, 0, 0), at(w / 2, h / 2, 1, 0, 1), at(w / 2, -h / 2, 1, 1, 2),
                               at(-w / 2, -h / 2, 0, 1, 3)};
    rasterTexturedTriangle(target, texture, v[0], v[1], v[2]);
    rasterTexturedTriangle(target, texture, v[0], v[2], v[3]);
  }
};

void rasterLoop(benchmark::State& state, RasterRig& rig, float w, float h, Color32 c, float angle = 0.0f,
                const Color32* corners = nullptr) {
  for (auto _ : state) {
    rig.sprite((1920 - w) / 2, (1080 - h) / 2, w, h, c, angle, corners);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1920 * 1080 * 4);
}

const Color32 kWhite{255, 255, 255, 255};

// The whole picture set to one value: what the memory can do.
void BM_MemsetPicture(benchmark::State& state) {
  std::vector<std::uint8_t> picture(1920u * 1080u * 4u);
  int v = 0;
  for (auto _ : state) {
    std::memset(picture.data(), ++v, picture.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1920 * 1080 * 4);
}
BENCHMARK(BM_MemsetPicture)->Unit(benchmark::kMicrosecond);

// An opaque picture-sized texture drawn one to one (a background).
void BM_RasterOpaqueQuad(benchmark::State& state) {
  RasterRig rig(1920, 1080, 100, 0);
  rasterLoop(state, rig, 1920, 1080, kWhite);
}
BENCHMARK(BM_RasterOpaqueQuad)->Unit(benchmark::kMicrosecond);

// A third-size texture, mostly opaque with clear and soft edges, scaled up to the picture.
void BM_RasterScaledQuad(benchmark::State& state) {
  RasterRig rig(640, 360, 70, 20);
  rasterLoop(state, rig, 1920, 1080, kWhite);
}
BENCHMARK(BM_RasterScaledQuad)->Unit(benchmark::kMicrosecond);

// A small texture stretched over the picture, tinted and half see-through (a dimming overlay).
void BM_RasterTintedOverlay(benchmark::State& state) {
  RasterRig rig(16, 16, 100, 0);
  rasterLoop(state, rig, 1920, 1080, {199, 199, 199, 146});
}
BENCHMARK(BM_RasterTintedOverlay)->Unit(benchmark::kMicrosecond);

// A turned sprite whose texels change along both axes of each row, covering about the picture.
void BM_RasterTurnedQuad(benchmark::State& state) {
  RasterRig rig(512, 512, 70, 20);
  rasterLoop(state, rig, 1400, 1400, kWhite, 0.6f);
}
BENCHMARK(BM_RasterTurnedQuad)->Unit(benchmark::kMicrosecond);

// A colour per corner, interpolated across the picture.
void BM_RasterCornerColours(benchmark::State& state) {
  RasterRig rig(640, 360, 70, 20);
  const Color32 corners[4] = {{255, 0, 0, 255}, {0, 255, 0, 200}, {0, 0, 255, 255}, {255, 255, 255, 120}};
  rasterLoop(state, rig, 1920, 1080, kWhite, 0.0f, corners);
}
BENCHMARK(BM_RasterCornerColours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
