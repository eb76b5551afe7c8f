// A canvas on a quad, drawn by the offscreen renderer, erased by a replayed mouse drag: the
// picture shows the camera's background exactly along the pointer's path. Played on a
// 1920x1080 screen (a screen-sized canvas texture): the replay, written for 320x180, and the
// checked points are scaled up to it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Runner.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/canvas/VelmorMasking.h"

namespace {

constexpr int kScale = 6;  // the replay's 320x180 screen to 1920x1080
constexpr int kW = 320 * kScale, kH = 180 * kScale;

TEST(CanvasReplay, DragErasesWhereThePointerWent) {
  engine::Log::setStderr(false);
  std::ifstream in(std::string(CARWASH_SOURCE_DIR) + "/tests/play/canvas_drag.replay");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<engine::TimedInputEvent> events;
  std::string error;
  ASSERT_TRUE(engine::parseInputScript(text.str(), events, error)) << error;
  for (auto& e : events) e.event.position = e.event.position * static_cast<float>(kScale);

  engine::HeadlessPlatform platform({kW, kH});
  std::shared_ptr<engine::RenderDevice> device(engine::SdlRenderDevice::offscreen(kW, kH, error));
  ASSERT_TRUE(device) << error;
  platform.setRenderDevice(device);
  platform.schedule(events);
  engine::World world(&platform);
  engine::Runner runner(world, platform);
  VelmorMasking* canvas = nullptr;
  world.registerScene("CanvasReplay", [&](engine::World& w) {
    engine::Object& cam = w.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<engine::Camera>().backgroundColor = {0, 0, 1, 1};
    w.createObject("EventSystem").addComponent<engine::EventSystem>();
    engine::Object& o = w.createObject("Canvas");
    auto quad = engine::Mesh::quad(10.0f * kW / kH, 10);  // fills the view
    o.addComponent<engine::MeshFilter>().mesh = quad;
    auto material = engine::Material::create();
    material->addProperty("_MainTex");
    o.addComponent<engine::MeshRenderer>().material = material;
    o.addComponent<engine::MeshCollider>().mesh = quad;
    VelmorMasking& c = o.addComponent<VelmorMasking>();
    c.brushSize = 10 * kScale;
    c.paintColor = {0, 0, 0, 0};
    canvas = &c;
    return true;
  });
  ASSERT_TRUE(world.loadSceneNow("CanvasReplay"));
  auto& renderer = world.service<engine::Renderer>();
  renderer.setKeepLastFrame(true);
  for (int f = 0; f < 20; ++f) runner.tick();

  const std::vector<std::uint8_t>& shot = renderer.lastFrame();
  ASSERT_EQ(shot.size(), static_cast<size_t>(kW) * kH * 4);
  // Kept for a look: build/<folder>/canvas_drag.png.
  engine::SdlImageDecoder png;
  engine::writePng(&png, std::string(CARWASH_BINARY_DIR) + "/canvas_drag.png", kW, kH, shot.data());
  // Screen pixel (x, y) with y up, both given on the replay's 320x180 screen; window row r is
  // screen row kH - r.
  auto at = [&](int x320, int windowRow320) {
    const int x = x320 * kScale, y = kH - windowRow320 * kScale;
    const std::uint8_t* p = &shot[(static_cast<size_t>(y) * kW + x) * 4];
    return engine::Color32{p[0], p[1], p[2], p[3]};
  };
  const engine::Color32 background{0, 0, 255, 255}, white{255, 255, 255, 255};
  // Along the path: the background shows through.
  for (int x = 40; x <= 280; x += 5) EXPECT_EQ(at(x, 90), background) << "path at x " << x;
  for (int r = 40; r <= 90; r += 5) EXPECT_EQ(at(280, r), background) << "path at row " << r;
  // Away from it: the opaque white canvas.
  for (auto p : std::vector<std::pair<int, int>>{{20, 20}, {40, 150}, {160, 60}, {160, 120}, {300, 150}, {200, 30}, {10, 90}})
    EXPECT_EQ(at(p.first, p.second), white) << p.first << "," << p.second;
  // And the picture came from the buffer: the texture holds every byte of it.
  EXPECT_GT(canvas->transparentPixelCount(), 0);
  EXPECT_TRUE(std::equal(canvas->pixels.data(), canvas->pixels.data() + canvas->pixels.size(), canvas->drawingTexture->pixels()));
}

}  // namespace
