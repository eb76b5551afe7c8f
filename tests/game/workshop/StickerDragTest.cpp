// Stickers in the shipped workshop: a tap puts one on its place on the car (the next tap's
// replaces it); dragged out of the tray a sticker follows the finger and stays where it is let
// go on the car, with the others; let go off the car it goes back. Several stay, and the photo
// frames them all.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiRect.h"
#include "game/road/LevelSelection.h"
#include "game/workshop/StickerButton.h"
#include "game/workshop/WorkShop.h"
#include "support/GameLogs.h"
#include "support/TestWorld.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

struct Stickers {
  Stickers() {
    tw.allowLog(testkit::kCanvasStrokeWarning);
    LevelSelection::selectedCar(tw.world()) = 0;
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
    EXPECT_TRUE(tw.world().loadSceneNow("Workshop"));
    tw.run(1.5f);  // the fader uncovers the screen
    ws = WorkShop::onMainCamera(tw.world());
    car = ws->car.get();
    ws->StartDecoration();
    tw.run(1.0f);  // the tray opens
    for (Object* o : tw.world().allObjects())
      if (auto* b = o->getComponent<StickerButton>(); b && o->activeInHierarchy()) buttons.push_back(b);
  }
  /// Window pixels (top-left origin) of a sticker button's centre, or of a world point.
  Vec2 windowOf(StickerButton& b) {
    const engine::Rect r = b.getComponent<engine::UiRect>()->screenRect();
    return {r.x + r.w / 2, 720 - (r.y + r.h / 2)};
  }
  Vec2 windowOf(Vec3 p) {
    const Vec3 s = engine::Camera::main(tw.world())->worldToScreenPoint(p);
    return {s.x, 720 - s.y};
  }
  void drag(Vec2 from, Vec2 to) {
    tw.mouseDown(from.x, from.y);
    for (int k = 1; k <= 10; ++k)
      tw.mouseMove(from.x + (to.x - from.x) * k / 10, from.y + (to.y - from.y) * k / 10);
    tw.mouseUp(to.x, to.y);
    tw.step();
  }
  std::vector<Object*> placed() {
    std::vector<Object*> out;
    for (int i = 0; i < car->childCount(); ++i)
      if (car->child(i)->name() == "Placed Sticker" && !car->child(i)->destroyRequested()) out.push_back(car->child(i));
    return out;
  }

  testkit::TestWorld tw;
  WorkShop* ws = nullptr;
  Object* car = nullptr;
  std::vector<StickerButton*> buttons;
};

TEST(StickerDrag, DraggedStickersStayWhereTheyAreLetGoOnTheCar) {
  Stickers s;
  ASSERT_GE(s.buttons.size(), 3u);
  const engine::Bounds body = s.car->getComponent<engine::SpriteRenderer>()->bounds();
  const Vec3 front{body.min.x + body.size().x * 0.25f, body.center().y, 0};
  const Vec3 back{body.min.x + body.size().x * 0.75f, body.center().y, 0};
  struct Drop {
    size_t button;
    Vec3 at;
    size_t placed;  // stickers dragged onto the car so far
  };
  for (const Drop& d : {Drop{0, front, 1}, Drop{1, back, 2}, Drop{2, Vec3{body.max.x + 3, body.max.y + 2, 0}, 2}}) {
    SCOPED_TRACE(d.placed);
    StickerButton& b = *s.buttons[d.button];
    s.drag(s.windowOf(b), s.windowOf(d.at));
    EXPECT_EQ(b.dragged(), nullptr) << "let go";
    const std::vector<Object*> on = s.placed();
    ASSERT_EQ(on.size(), d.placed);
    if (body.contains({d.at.x, d.at.y, body.center().z})) {
      const Vec3 p = on.back()->transform().position();
      EXPECT_NEAR(p.x, d.at.x, 0.05f);
      EXPECT_NEAR(p.y, d.at.y, 0.05f);
      EXPECT_EQ(on.back()->getComponent<engine::SpriteRenderer>()->sprite, b.sticker);
    }
  }
  // A tap puts a sticker on its own place; the dragged ones stay.
  Object* own = s.car->child(4);
  s.tw.mouseDown(s.windowOf(*s.buttons[2]).x, s.windowOf(*s.buttons[2]).y);
  s.tw.mouseUp(s.windowOf(*s.buttons[2]).x, s.windowOf(*s.buttons[2]).y);
  EXPECT_EQ(own->getComponent<engine::SpriteRenderer>()->sprite, s.buttons[2]->sticker);
  EXPECT_EQ(s.placed().size(), 2u);
}

TEST(StickerDrag, TheStickerFollowsTheFingerOnItsWay) {
  Stickers s;
  StickerButton& b = *s.buttons[0];
  const Vec2 from = s.windowOf(b);
  s.tw.mouseDown(from.x, from.y);
  s.tw.mouseMove(from.x, from.y - 10);  // a wobble of the finger is still a tap
  EXPECT_EQ(b.dragged(), nullptr);
  s.tw.mouseMove(from.x + 40, from.y - 200);
  s.tw.step();
  ASSERT_NE(b.dragged(), nullptr);
  const Vec2 at = s.windowOf(b.dragged()->transform().position());
  EXPECT_NEAR(at.x, from.x + 40, 1.0f);
  EXPECT_NEAR(at.y, from.y - 200, 1.0f);
  s.tw.mouseUp(from.x + 40, from.y - 200);
  s.tw.step();
  EXPECT_EQ(b.dragged(), nullptr);
}

}  // namespace
