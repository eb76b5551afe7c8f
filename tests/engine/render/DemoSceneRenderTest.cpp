// The demo scene drawn offscreen: each element where it belongs, layers ordering the drawing,
// and a rectangle upload changing only that rectangle.
#include <gtest/gtest.h>

#include "OffscreenWorld.h"
#include "app/demo/DemoMeshPainter.h"
#include "app/demo/DemoScene.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiRect.h"

using namespace engine;
using rendertest::OffscreenWorld;

namespace {

const Color32 kBackground = Color32::fromColor({0.10f, 0.12f, 0.16f, 1});
const Color32 kRed{220, 40, 40, 255};
const Color32 kBlue{40, 70, 220, 255};

class DemoRender : public ::testing::Test {
 protected:
  void SetUp() override {
    ow_.platform().setTextRasterizer(std::make_shared<SdlTextRasterizer>());
    font_ = demo::findDemoFont(CARWASH_SOURCE_DIR "/assets");
    demo::registerDemoScene(ow_.world(), {0, font_});
    ASSERT_TRUE(ow_.world().loadSceneNow("Demo"));
    ow_.step(3);
    ow_.snap();
  }
  Texture& meshTexture() {
    return *ow_.world().find("Painted Mesh")->getComponent<MeshRenderer>()->material->getTexture("_MainTex");
  }
  Rect rectOf(const char* name) { return ow_.world().find(name)->getComponent<UiRect>()->screenRect(); }

  OffscreenWorld ow_;
  std::string font_;
};

}  // namespace

TEST_F(DemoRender, SpritesAndSortingLayers) {
  EXPECT_COLOR(ow_.at(5, 5), kBackground);
  // Drag (created first, order 0) covers Default (order 10) where they overlap.
  EXPECT_COLOR(ow_.atWorld({-4.5f, 2.0f, 0}), kRed);
  EXPECT_COLOR(ow_.atWorld({-5.5f, 2.7f, 0}), kRed);
  EXPECT_COLOR(ow_.atWorld({-3.5f, 1.0f, 0}), kBlue);
  EXPECT_COLOR(ow_.atWorld({-3.5f, 2.7f, 0}), kBackground);
}

TEST_F(DemoRender, MeshShowsItsTextureUpdatedEveryFrame) {
  auto* painter = ow_.world().find("Painted Mesh")->getComponent<demo::DemoMeshPainter>();
  EXPECT_EQ(painter->framesPainted(), 3);
  Texture& tex = meshTexture();
  // Sample mid-texel points across the quad (2..6 x, -0.5..3.5 y) against the CPU copy.
  int checked = 0;
  for (int ty = 4; ty < 64; ty += 9)
    for (int tx = 3; tx < 64; tx += 11) {
      const Vec3 world{2 + (tx + 0.5f) / 16.0f, -0.5f + (ty + 0.5f) / 16.0f, 0};
      const Color32 got = ow_.atWorld(world);
      bool match = false;  // allow one texel of rasteriser rounding
      for (int dy = -1; dy <= 1 && !match; ++dy)
        for (int dx = -1; dx <= 1 && !match; ++dx) {
          const int x = std::clamp(tx + dx, 0, 63), y = std::clamp(ty + dy, 0, 63);
          const std::uint8_t* p = tex.pixels() + (y * 64 + x) * 4;
          match = rendertest::near(got, {p[0], p[1], p[2], 255});
        }
      EXPECT_TRUE(match) << "texel " << tx << "," << ty << " drawn as " << rendertest::str(got);
      ++checked;
    }
  EXPECT_GT(checked, 30);
  // The pattern moves: the next frame shows different pixels at the same place.
  const std::vector<std::uint8_t> before = ow_.pixels();
  ow_.step();
  ow_.snap();
  EXPECT_NE(before, ow_.pixels());
}

TEST_F(DemoRender, PartialFillImageButtonAndLabel) {
  const Rect fill = rectOf("Fill Image");
  EXPECT_FLOAT_EQ(fill.w, 400);  // 1280x720 is the reference resolution: one unit, one pixel
  const Color32 green = Color32::fromColor({0.2f, 0.8f, 0.3f, 1});
  EXPECT_COLOR(ow_.at(fill.x + fill.w * 0.25f, fill.y + fill.h / 2), green);
  EXPECT_COLOR(ow_.at(fill.x + fill.w * 0.45f, fill.y + fill.h / 2), green);
  EXPECT_COLOR(ow_.at(fill.x + fill.w * 0.55f, fill.y + fill.h / 2), kBackground);
  EXPECT_COLOR(ow_.at(fill.x + fill.w * 0.9f, fill.y + fill.h / 2), kBackground);

  const Rect btn = rectOf("Button");
  EXPECT_COLOR(ow_.at(btn.x + 4, btn.y + 4), Color32::fromColor({0.95f, 0.55f, 0.15f, 1}));

  if (font_.empty()) GTEST_SKIP() << "no DejaVu Sans font found: text pixels not checked";
  const Rect title = rectOf("Title");
  int white = 0;
  for (float y = title.y; y < title.y + title.h; y += 1)
    for (float x = title.x; x < title.x + title.w; x += 1)
      if (rendertest::near(ow_.at(x, y), {255, 255, 255, 255}, 20)) ++white;
  EXPECT_GT(white, 300) << "the white title is drawn in its rectangle";
  int dark = 0;  // the dark caption over the orange button
  for (float y = btn.y; y < btn.y + btn.h; y += 1)
    for (float x = btn.x; x < btn.x + btn.w; x += 1)
      if (rendertest::near(ow_.at(x, y), Color32::fromColor({0.1f, 0.1f, 0.1f, 1}), 20)) ++dark;
  EXPECT_GT(dark, 100);
}

TEST_F(DemoRender, RectangleUploadChangesOnlyThatRectangle) {
  ow_.world().find("Painted Mesh")->getComponent<demo::DemoMeshPainter>()->setEnabled(false);
  ow_.step();
  ow_.snap();
  const std::vector<std::uint8_t> before = ow_.pixels();
  Texture& tex = meshTexture();
  const std::uint64_t sent = tex.uploadedBytes();
  std::vector<std::uint8_t> magenta(16 * 16 * 4);
  for (size_t i = 0; i < magenta.size(); i += 4) magenta[i] = 255, magenta[i + 1] = 0, magenta[i + 2] = 255, magenta[i + 3] = 255;
  tex.uploadRect({8, 8, 16, 16}, magenta.data(), 16 * 4);
  EXPECT_EQ(tex.uploadedBytes() - sent, 16u * 16u * 4u);
  ow_.step();
  ow_.snap();
  // Texels 8..24 of the 4-unit quad at x 2..6, y -0.5..3.5 -> world x 2.5..3.5, y 0..1.
  Camera* cam = Camera::main(ow_.world());
  const Vec3 lo = cam->worldToScreenPoint({2.5f, 0, 0}), hi = cam->worldToScreenPoint({3.5f, 1, 0});
  EXPECT_COLOR(ow_.atWorld({3, 0.5f, 0}), (Color32{255, 0, 255, 255}));
  int changed = 0, outside = 0;
  const int w = ow_.size().x;
  for (int y = 0; y < ow_.size().y; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(y) * w + x) * 4;
      if (std::equal(&before[i], &before[i] + 4, &ow_.pixels()[i])) continue;
      ++changed;
      if (x < lo.x - 1 || x > hi.x + 1 || y < lo.y - 1 || y > hi.y + 1) ++outside;
    }
  EXPECT_GT(changed, 50);
  EXPECT_EQ(outside, 0) << "pixels outside the uploaded rectangle changed";
}
