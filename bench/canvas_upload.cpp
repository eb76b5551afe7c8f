// CanvasUpload/whole|dirty: what a frame of painting costs to show, on a 1920x1080 canvas drawn
// by the offscreen (software) renderer: a brush-24 stroke that moves 30 px per frame, then the
// upload. `whole` sends the entire buffer every frame; `dirty` is the canvas's own refresh,
// which sends only the rectangle changed since the last upload. bytes_per_frame is the user
// counter to compare.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/canvas/VelmorMasking.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

/// A screen-sized canvas on a quad whose texture lives on the offscreen device.
struct Scene {
  engine::HeadlessPlatform platform{{kWidth, kHeight}};
  engine::World world{&platform};
  VelmorMasking* canvas = nullptr;

  Scene() {
    engine::Log::setStderr(false);
    std::string error;
    platform.setRenderDevice(std::shared_ptr<engine::RenderDevice>(engine::SdlRenderDevice::offscreen(kWidth, kHeight, error)));
    world.registerScene("Bench", [this](engine::World& w) {
      engine::Object& cam = w.createObject("Main Camera");
      cam.tag = "MainCamera";
      cam.transform().setPosition({0, 0, -10});
      cam.addComponent<engine::Camera>();
      w.createObject("EventSystem").addComponent<engine::EventSystem>();
      engine::Object& o = w.createObject("Canvas");
      auto quad = engine::Mesh::quad(10.0f * kWidth / kHeight, 10);
      o.addComponent<engine::MeshFilter>().mesh = quad;
      auto material = engine::Material::create();
      material->addProperty("_MainTex");
      o.addComponent<engine::MeshRenderer>().material = material;
      o.addComponent<engine::MeshCollider>().mesh = quad;
      canvas = &o.addComponent<VelmorMasking>();
      return true;
    });
    world.loadSceneNow("Bench");
    // Draw one frame: it makes the device texture the uploads below go to.
    world.service<engine::Renderer>().renderWorld();
    canvas->SetBrushSize(24);
    canvas->paintColor.a = 0;
  }
};

/// One frame of the mouse step's painting: a stamp at the new position and the connecting line.
void paintFrame(VelmorMasking& c, int& x, int& y) {
  int nx = x + 30, ny = y;
  if (nx >= kWidth - 30) nx = 30, ny = (y + 97) % kHeight;
  c.DrawCircle(nx, ny);
  c.DrawLine(x, y, nx, ny);
  x = nx, y = ny;
}

void UploadWhole(benchmark::State& state) {
  Scene s;
  VelmorMasking& c = *s.canvas;
  int x = 30, y = 540;
  const auto start = c.drawingTexture->uploadedBytes();
  for (auto _ : state) {
    paintFrame(c, x, y);
    c.drawingTexture->upload(c.pixels.data());
  }
  state.counters["bytes_per_frame"] =
      static_cast<double>(c.drawingTexture->uploadedBytes() - start) / static_cast<double>(state.iterations());
}
BENCHMARK(UploadWhole)->Name("CanvasUpload/whole");

void UploadDirty(benchmark::State& state) {
  Scene s;
  VelmorMasking& c = *s.canvas;
  int x = 30, y = 540;
  const auto start = c.drawingTexture->uploadedBytes();
  for (auto _ : state) {
    paintFrame(c, x, y);
    // The canvas's per-frame step with the button up: nothing more to paint, then its refresh.
    c.textureNeedsUpdate = true;
    c.onFrame();
  }
  state.counters["bytes_per_frame"] =
      static_cast<double>(c.drawingTexture->uploadedBytes() - start) / static_cast<double>(state.iterations());
}
BENCHMARK(UploadDirty)->Name("CanvasUpload/dirty");

}  // namespace

BENCHMARK_MAIN();
