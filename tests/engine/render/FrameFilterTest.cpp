// The renderer's frame filter: frames it turns down run every stage but draw, present and keep
// nothing; the frames it lets through are drawn as without a filter.
#include <gtest/gtest.h>

#include "OffscreenWorld.h"
#include "engine/render/Gui.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rendertest::OffscreenWorld;

namespace {

/// Moves its object one world unit right per frame and queues a green GUI square each GUI pass.
struct Mover : Behaviour {
  int frames = 0, guis = 0;
  void onFrame() override {
    ++frames;
    transform().setPosition(transform().position() + Vec3{1, 0, 0});
  }
  void onGui() override {
    ++guis;
    Gui::drawTexture(world(), {0, 0, 10, 10}, nullptr, {0, 1, 0, 1});
  }
};

struct Scene {
  OffscreenWorld ow{{200, 100}};
  Mover* mover = nullptr;
  Renderer& renderer() { return ow.world().service<Renderer>(); }

  Scene() {
    ow.build([&](World& w) {
      Object& cam = w.createObject("Main Camera");
      cam.tag = "MainCamera";
      cam.transform().setPosition({0, 0, -10});
      cam.addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
      Object& s = w.createObject("Sprite");
      s.transform().setPosition({-8, 0, 0});
      auto t = Texture::create(4, 4);
      t->setPixels32(std::vector<Color32>(16, Color32{255, 0, 0, 255}));
      s.addComponent<SpriteRenderer>().sprite = Sprite::create(t, 4);  // one world unit
      mover = &s.addComponent<Mover>();
    });
    renderer().setKeepLastFrame(true);
  }
  /// Red at a world x on the sprite's row in the kept picture.
  bool redAt(float worldX) {
    const std::vector<std::uint8_t>& f = renderer().lastFrame();
    if (f.empty()) return false;
    Vec3 s = Camera::main(ow.world())->worldToScreenPoint({worldX, 0, 0});
    const std::uint8_t* p = &f[(static_cast<size_t>(s.y) * 200 + static_cast<size_t>(s.x)) * 4];
    return p[0] == 255 && p[1] == 0 && p[2] == 0;
  }
};

TEST(FrameFilter, WithoutOneEveryFrameIsDrawn) {
  Scene sc;
  sc.ow.step(3);
  EXPECT_TRUE(sc.renderer().frameDrawn());
  EXPECT_EQ(sc.renderer().framesSkipped(), 0);
  EXPECT_TRUE(sc.redAt(-5));  // moved three units
  sc.ow.step();
  EXPECT_EQ(sc.renderer().drawCallsLastFrame(), 2);  // the previous frame: the sprite and one GUI square
}

TEST(FrameFilter, SkippedFramesRunTheirStepsButDrawNothing) {
  Scene sc;
  sc.renderer().setFrameFilter([] { return false; });
  sc.ow.step(4);
  EXPECT_FALSE(sc.renderer().frameDrawn());
  EXPECT_EQ(sc.renderer().framesSkipped(), 4);
  EXPECT_EQ(sc.mover->frames, 4);
  EXPECT_EQ(sc.mover->guis, 4);
  EXPECT_TRUE(sc.renderer().lastFrame().empty());  // nothing presented, nothing kept
  sc.ow.snap();
  for (size_t i = 0; i < sc.ow.pixels().size(); ++i) ASSERT_EQ(sc.ow.pixels()[i], 0) << "byte " << i;
}

TEST(FrameFilter, TheFrameLetThroughShowsItsOwnStateAndOnlyItsGui) {
  Scene sc;
  long frame = 0;
  sc.renderer().setFrameFilter([&] { return frame == 5; });
  for (; frame < 8; ++frame) {
    sc.ow.step();
    if (frame == 5) {
      EXPECT_TRUE(sc.renderer().frameDrawn());
      EXPECT_TRUE(sc.redAt(-2));  // six frames, six units
      EXPECT_FALSE(sc.redAt(-3));
    }
  }
  EXPECT_EQ(sc.renderer().framesSkipped(), 7);
  EXPECT_TRUE(sc.redAt(-2)) << "later skipped frames keep the drawn picture";
  // The GUI squares queued by skipped frames were dropped: the drawn frame made two draw calls.
  sc.renderer().setFrameFilter(nullptr);
  sc.ow.step();
  EXPECT_EQ(sc.renderer().drawCallsLastFrame(), 2);
}

TEST(FrameFilter, ExplicitDrawingIgnoresIt) {
  Scene sc;
  sc.renderer().setFrameFilter([] { return false; });
  sc.ow.step(2);
  sc.renderer().renderWorld();
  sc.ow.snap();
  EXPECT_COLOR(sc.ow.atWorld({-6, 0, 0}), (Color32{255, 0, 0, 255}));
}

}  // namespace
