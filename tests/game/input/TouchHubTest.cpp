// The touch hub, the camera limits, the touch-point tracker and the camera's drag panning.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/input/MainScript.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Road {
  explicit Road(Vec2i screen = {2000, 1000}, float bgWidth = 30, float bgX = 0, Vec2 pivot = {0.5f, 0.5f},
                bool withHub = true)
      : tw(screen) {
    load(bgWidth, bgX, pivot, withHub);
  }
  /// (Re)loads the road scene in this world: a camera with its controller over a background of
  /// `bgWidth` x 10 units, the touch hub (unless `withHub` is false) and a UI button.
  void load(float bgWidth, float bgX = 0, Vec2 pivot = {0.5f, 0.5f}, bool withHub = true, const char* name = "Road") {
    hub = nullptr;
    tw.build([&](World& w) {
      Object& cam = w.createObject("Main Camera");
      cam.tag = "MainCamera";
      cam.transform().setPosition({0, 0, -10});
      camera = &cam.addComponent<Camera>();
      camera->orthographicSize = 5;
      controller = &cam.addComponent<CameraController>();
      Object& bg = w.createObject("Background");
      bg.transform().setPosition({bgX, 0, 0});
      auto tex = Texture::create(static_cast<int>(bgWidth * 10), 100);
      bg.addComponent<SpriteRenderer>().sprite = Sprite::create(tex, 10, pivot);  // bgWidth x 10 units
      if (withHub) {
        Object& h = w.createObject("Hub");
        hub = &h.addComponent<MainScript>();
        hub->bgTransform = &bg;
      }
      w.createObject("EventSystem").addComponent<EventSystem>();
      Object& ui = w.createObject("UI");
      ui.addComponent<UiCanvas>();
      Object& b = w.createObject("Button", &ui);
      b.transform().setLocalPosition({0, 250, 0});  // window (1000, 132) on 2000x1000
      b.addComponent<UiRect>().size = {100, 100};
      b.addComponent<Image>().raycastTarget = true;
      button = &b.addComponent<Button>();
    }, name);
    tw.step();
  }

  testkit::TestWorld tw;
  Camera* camera = nullptr;
  CameraController* controller = nullptr;
  MainScript* hub = nullptr;
  Button* button = nullptr;

  float camX() const { return camera->transform().position().x; }
};

TEST(CameraLimits, FromTheBackgroundTheCameraAndTheScreen) {
  struct Case {
    const char* what;
    float width, x;
    Vec2 pivot;
    float min, max;
  };
  const Case cases[] = {
      // halfView = 5 x 2000 / 1000 = 10.
      {"30 units at x 0", 30, 0, {0.5f, 0.5f}, -5, 5},
      {"30 units at x 12", 30, 12, {0.5f, 0.5f}, 7, 17},
      {"narrower than the view: the minimum passes the maximum", 10, 0, {0.5f, 0.5f}, 5, -5},
      // The sprite spans x 0..30 but its object sits at 0: the limits follow the position, not
      // the centre (15), so both are 15 to the left of the centred case.
      {"pivot at the left edge", 30, 0, {0, 0.5f}, -5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road r({2000, 1000}, c.width, c.x, c.pivot);
    EXPECT_FLOAT_EQ(r.controller->minimum_CameraX, c.min);
    EXPECT_FLOAT_EQ(r.controller->maximum_CameraX, c.max);
    EXPECT_FLOAT_EQ(MainScript::maxWidthFromCenter(r.tw.world()), c.width / 2);
    EXPECT_FLOAT_EQ(MainScript::maxHeightFromCenter(r.tw.world()), 5);
  }
}

TEST(CameraLimits, AScreenHeightOfZeroKeepsTheLastLimits) {
  Road r;
  r.tw.expectLog("CameraController: the screen height is 0; the camera limits stay as they were");
  r.tw.platform().setScreenSize({2000, 0});  // a minimised window
  r.controller->SetCameraRelatedSettings();
  EXPECT_FLOAT_EQ(r.controller->minimum_CameraX, -5);
  EXPECT_FLOAT_EQ(r.controller->maximum_CameraX, 5);
  EXPECT_TRUE(r.tw.log().contains("CameraController: the screen height is 0; the camera limits stay as they were"));
  r.tw.step(3);  // and the frames go on
  r.tw.platform().setScreenSize({1000, 1000});
  r.controller->SetCameraRelatedSettings();
  EXPECT_FLOAT_EQ(r.controller->minimum_CameraX, -10);
  EXPECT_FLOAT_EQ(r.controller->maximum_CameraX, 10);
}

TEST(CameraLimits, WithoutALiveHubTheLimitsAndTheExtentsStay) {
  Road r;  // leaves its extents (15 x 5) in the run, and its hub goes with its scene
  r.tw.expectLog("CameraController: the scene has no live touch hub (MainScript); the camera limits stay as they were");
  r.load(50, 0, {0.5f, 0.5f}, /*withHub=*/false, "Road without a hub");
  EXPECT_EQ(MainScript::instance(r.tw.world()).get(), nullptr);
  EXPECT_TRUE(r.tw.log().contains("CameraController: the scene has no live touch hub (MainScript); the camera limits stay as they were"));
  EXPECT_FLOAT_EQ(r.controller->minimum_CameraX, 0);
  EXPECT_FLOAT_EQ(r.controller->maximum_CameraX, 0);
  EXPECT_FLOAT_EQ(MainScript::maxWidthFromCenter(r.tw.world()), 15);
  EXPECT_FLOAT_EQ(MainScript::maxHeightFromCenter(r.tw.world()), 5);
}

TEST(TouchTracker, SubscribesWhileEnabledAndMeasuresTheScreen) {
  Road r;
  // The camera controller holds one handler on each event.
  ASSERT_EQ(MainScript::mouseDownHandlers(r.tw.world()), 1u);
  ItemMover* tracker = nullptr;
  Object& o = r.tw.world().createObject("Tracker");
  tracker = &o.addComponent<ItemMover>();
  r.tw.step();
  EXPECT_EQ(MainScript::mouseDownHandlers(r.tw.world()), 2u);
  EXPECT_EQ(MainScript::mouseMovedHandlers(r.tw.world()), 2u);
  EXPECT_EQ(MainScript::mouseEndedHandlers(r.tw.world()), 2u);
  // The top-right screen corner in world units, and the hub's half height.
  EXPECT_FLOAT_EQ(tracker->screenTopRight().x, 10);
  EXPECT_FLOAT_EQ(tracker->screenTopRight().y, 5);
  EXPECT_FLOAT_EQ(tracker->screenHeightFromCenter(), 5);

  for (int i = 0; i < 4; ++i) {
    tracker->setEnabled(false);
    EXPECT_EQ(MainScript::mouseDownHandlers(r.tw.world()), 1u);
    tracker->setEnabled(true);
    EXPECT_EQ(MainScript::mouseDownHandlers(r.tw.world()), 2u);
  }
  // A touch start lands at its world point, with z 0.
  MainScript::raiseMouseDown(r.tw.world(), {1500, 750, 0});
  EXPECT_EQ(tracker->touchLocation(), (Vec3{5, 2.5f, 0}));
  tracker->setEnabled(false);
  EXPECT_EQ(MainScript::mouseDownHandlers(r.tw.world()), 1u);
  EXPECT_EQ(MainScript::mouseMovedHandlers(r.tw.world()), 1u);
  EXPECT_EQ(MainScript::mouseEndedHandlers(r.tw.world()), 1u);
}

TEST(TouchTracker, ASceneEndingLeavesNoHandler) {
  Road r;
  r.tw.build([](World& w) { w.createObject("Empty"); }, "Other");
  EXPECT_EQ(MainScript::mouseDownHandlers(r.tw.world()), 0u);
  EXPECT_EQ(MainScript::mouseMovedHandlers(r.tw.world()), 0u);
  EXPECT_EQ(MainScript::mouseEndedHandlers(r.tw.world()), 0u);
}

// Window pixels of a 2000x1000 screen: y from the top.
TEST(CameraPan, ADragPansTheCameraWithinTheLimits) {
  Road r({2000, 1000}, 60);  // limits -20..20
  ASSERT_FLOAT_EQ(r.controller->maximum_CameraX, 20);
  // Dragging 400 px (4 world units) to the left moves the camera 4 units right, over 1 s.
  r.tw.mouseDown(1000, 500);
  EXPECT_TRUE(r.controller->onTouchMove);
  r.tw.mouseMove(800, 500);
  r.tw.mouseMove(600, 500);
  EXPECT_EQ(r.tw.world().service<Tweens>().count(TweenTarget::of(r.camera->transform())), 1)
      << "each move replaces the pan tween before it";
  r.tw.run(1.1f);
  EXPECT_NEAR(r.camX(), 4, 1e-4);
  EXPECT_FLOAT_EQ(r.camera->transform().position().z, -10);
  // A long drag to the right stops at the left limit.
  r.tw.mouseMove(1990, 500);
  r.tw.run(1.1f);
  EXPECT_NEAR(r.camX(), -9.9f, 1e-3);
  r.tw.mouseUp(1990, 500);
  EXPECT_FALSE(r.controller->onTouchMove);
  r.tw.mouseDown(100, 500);
  r.tw.mouseMove(1990, 500);
  r.tw.run(1.1f);
  EXPECT_FLOAT_EQ(r.camX(), -20);
  r.tw.mouseUp(1990, 500);
  // Back to the right in two long drags: the second stops at the right limit.
  for (float expected : {-0.2f, 19.6f, 20.0f}) {
    r.tw.mouseDown(1990, 500);
    r.tw.mouseMove(10, 500);
    r.tw.run(1.1f);
    EXPECT_NEAR(r.camX(), expected, 1e-3);
    r.tw.mouseUp(10, 500);
  }
}

TEST(CameraPan, IgnoresMovesWithoutABeginPressesOnUiAndLockedPans) {
  Road r({2000, 1000}, 60);
  auto& tweens = r.tw.world().service<Tweens>();
  const TweenTarget cam = TweenTarget::of(r.camera->transform());
  // A move nobody began would pan from a stale start.
  MainScript::raiseMouseMoved(r.tw.world());
  EXPECT_EQ(tweens.count(cam), 0);
  // A press on a button is the UI's.
  r.tw.mouseDown(1000, 132);
  r.tw.mouseMove(600, 132);
  EXPECT_FALSE(r.controller->onTouchMove);
  EXPECT_EQ(tweens.count(cam), 0);
  r.tw.mouseUp(600, 132);
  // While the button stays selected after its click, a drag elsewhere still pans (the press
  // elsewhere clears the selection first).
  r.tw.mouseDown(1000, 500);
  EXPECT_TRUE(r.controller->onTouchMove);
  r.tw.mouseUp(1000, 500);
  // Locked (the road's drive): neither begin nor move does anything.
  r.controller->allowPan = false;
  r.tw.mouseDown(1000, 500);
  r.tw.mouseMove(500, 500);
  EXPECT_FALSE(r.controller->onTouchMove);
  EXPECT_EQ(tweens.count(cam), 0);
  r.tw.mouseUp(500, 500);
  // The run-wide stop blocks the handlers too.
  r.controller->allowPan = true;
  CameraController::stop(r.tw.world()) = true;
  r.tw.mouseDown(1000, 500);
  r.tw.mouseMove(500, 500);
  CameraController::stop(r.tw.world()) = false;
  EXPECT_EQ(tweens.count(cam), 0);
  r.tw.mouseUp(500, 500);
}

}  // namespace
