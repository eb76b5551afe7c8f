// The workshop scene under rough input: many fingers, hundreds of touches in one frame, events
// far outside the window, the back key every frame, a quit in the frame of a scene change. Each
// case replays a script of input and then checks where the game ended up: nothing held, the
// right tool where it belongs, no error, and the workshop still answering a plain click.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/SceneLibrary.h"
#include "engine/input/InputScript.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/ui/UiRect.h"
#include "game/menus/ConfirmationPopup.h"
#include "game/workshop/ItemsDrag.h"
#include "game/workshop/WorkShop.h"
#include "support/TestWorld.h"
#include "support/GameLogs.h"

namespace {

// Window pixels of the scene (1280x720, 72 pixels per world unit, origin at the centre).
constexpr float kButton0X = 80, kButton0Y = 110;  // the first activity button
constexpr float kShowerX = 964, kShowerY = 285.8f;  // the shower at rest, once brought in

class InputAbuse : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.allowLog(testkit::kCanvasStrokeWarning);
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
    ASSERT_TRUE(tw.world().loadSceneNow("Workshop"));
    tw.step(30);
    ws = WorkShop::onMainCamera(tw.world());
    ASSERT_NE(ws, nullptr);
  }

  /// Schedules a script whose frame numbers count from the next frame.
  void replay(const std::string& script) {
    std::vector<engine::TimedInputEvent> events;
    std::string error;
    ASSERT_TRUE(engine::parseInputScript(script, events, error)) << error;
    for (auto& e : events) e.frame += tw.platform().framesPumped();
    tw.platform().schedule(events);
  }

  engine::Object* shower() { return ws->items.at(0).get(); }
  engine::Vec3 showerAt() { return shower()->transform().position(); }

  /// Nothing is held: no touch, no mouse button, no tool stuck to a pointer.
  void expectNothingHeld() {
    EXPECT_EQ(tw.input().touchCount(), 0);
    EXPECT_FALSE(tw.input().mouseButton());
    for (auto& item : ws->items) {
      engine::Object* o = item.get();
      auto* d = o ? o->getComponent<ItemsDrag>() : nullptr;
      if (d) {
        EXPECT_FALSE(d->isColide) << o->name() << " is still held";
      }
    }
  }

  void expectNoError() {
    const auto errors = tw.log().lines(engine::LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }

  /// A plain click on the first button brings the shower in to its rest.
  void expectTheShowerComesInOnAClick() {
    replay("0 mouse-down 80 110\n2 mouse-up 80 110\n");
    tw.run(1.5f);
    EXPECT_NEAR(showerAt().x, 4.5f, 0.01f) << "the shower came in";
    EXPECT_NEAR(showerAt().y, 1.03f, 0.01f);
  }

  testkit::TestWorld tw;
  WorkShop* ws = nullptr;
};

TEST_F(InputAbuse, FortyOneFingersDownMovingAndUpLeaveNothingHeld) {
  const engine::Vec3 rest = showerAt();
  std::string script;
  for (int f = 0; f <= 40; ++f) script += "0 touch-down " + std::to_string(f) + " " + std::to_string(300 + f * 22) + " 400\n";
  for (int step = 1; step <= 10; ++step)
    for (int f = 0; f <= 40; ++f)
      script += std::to_string(step) + " touch-move " + std::to_string(f) + " " + std::to_string(300 + f * 22) + " " +
                std::to_string(400 + step * 20 - f) + "\n";
  for (int f = 40; f >= 0; --f) script += std::to_string(11 + (40 - f) / 8) + " touch-up " + std::to_string(f) + " 600 600\n";
  replay(script);
  tw.step(3);
  EXPECT_EQ(tw.input().touchCount(), 41) << "every finger is tracked";
  tw.step(30);
  expectNothingHeld();
  EXPECT_EQ(showerAt(), rest) << "touches off the buttons bring nothing in";
  expectTheShowerComesInOnAClick();
  expectNothingHeld();
  expectNoError();
}

TEST_F(InputAbuse, ThreeHundredTouchesOnAButtonInOneFrameClickItOnce) {
  std::string script;
  for (int f = 0; f < 300; ++f) script += "0 touch-down " + std::to_string(f) + " 80 110\n";
  for (int f = 0; f < 300; ++f) script += "1 touch-up " + std::to_string(f) + " 80 110\n";
  replay(script);
  tw.run(1.5f);
  EXPECT_NEAR(showerAt().x, 4.5f, 0.01f) << "the shower came in";
  EXPECT_EQ(ws->counter, 0) << "one click, one activity";
  EXPECT_FALSE(ws->items.at(1).get()->activeSelf()) << "the second tool stays out";
  expectNothingHeld();

  // Hundreds more on the shower and all over the car in one frame, dragging, then all up: the
  // shower ends back at its rest.
  script.clear();
  for (int f = 0; f < 400; ++f) {
    const std::string id = std::to_string(f);
    const int x = f == 0 ? static_cast<int>(kShowerX) : 100 + (f * 37) % 1100;
    const int y = f == 0 ? static_cast<int>(kShowerY) : 80 + (f * 53) % 600;
    script += "0 touch-down " + id + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    script += "3 touch-move " + id + " " + std::to_string(x - 300) + " " + std::to_string(y + 50) + "\n";
    script += "6 touch-up " + id + " " + std::to_string(x - 300) + " " + std::to_string(y + 50) + "\n";
  }
  replay(script);
  tw.run(1.5f);
  expectNothingHeld();
  EXPECT_NEAR(showerAt().x, 4.5f, 0.01f) << "the shower went back to its rest";
  EXPECT_NEAR(showerAt().y, 1.03f, 0.01f);
  expectNoError();
}

TEST_F(InputAbuse, EventsFarOutsideTheWindowNeitherCrashNorStick) {
  replay(
      "0 mouse-down -1000000 -1000000\n"
      "1 mouse-move 1000000000 1000000000\n"
      "2 mouse-up -3.4e38 3.4e38\n"
      "3 touch-down 7 -5000 360\n"
      "4 touch-move 7 1e30 -1e30\n"
      "5 touch-up 7 99999 99999\n"
      "6 mouse-move -1 -1\n"
      "7 touch-down 8 1280 720\n"
      "8 touch-up 8 1280.5 -0.5\n");
  tw.step(12);
  expectNothingHeld();
  expectTheShowerComesInOnAClick();

  // Grab the shower, drag it far out of the window and let go there: it goes back to its rest.
  replay("0 mouse-down 964 285.8\n3 mouse-move 500 300\n6 mouse-move -200000 900000\n9 mouse-up -200000 900000\n");
  tw.step(5);
  EXPECT_TRUE(shower()->getComponent<ItemsDrag>()->isColide) << "the shower was picked up";
  tw.run(1.5f);
  expectNothingHeld();
  EXPECT_NEAR(showerAt().x, 4.5f, 0.01f);
  EXPECT_NEAR(showerAt().y, 1.03f, 0.01f);
  EXPECT_TRUE(std::isfinite(showerAt().x) && std::isfinite(showerAt().y));
  expectNoError();
}

TEST_F(InputAbuse, TheBackKeyEveryFrameOpensTheHomeConfirmationOnce) {
  const engine::Vec3 rest = showerAt();
  std::string script;
  for (int f = 0; f < 600; ++f) script += std::to_string(f) + " back\n";
  script += "100 mouse-down 80 110\n102 mouse-up 80 110\n";
  replay(script);
  int seen = 0;
  for (int f = 0; f < 600; ++f) {
    tw.step();
    seen += tw.input().backPressed();
  }
  EXPECT_EQ(seen, 600) << "every press is seen, one a frame";
  EXPECT_EQ(tw.world().activeSceneName(), "Workshop");
  ConfirmationPopup* popup = ConfirmationPopup::instance(tw.world()).get();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->shown()) << "the back key asks whether to go home";
  EXPECT_EQ(showerAt(), rest) << "the popup's blocker took the click between the presses";
  expectNothingHeld();
  // No: the workshop goes on and answers a plain click again.
  popup->NoButton();
  tw.step(2);
  EXPECT_FALSE(popup->shown());
  expectTheShowerComesInOnAClick();
  expectNothingHeld();
  expectNoError();
}

TEST_F(InputAbuse, AQuitInTheFrameOfASceneChangeEndsCleanly) {
  // The next button goes through a fade before the scene changes: find the frame of the change
  // in a dry run of the same script, then play it again with a quit in that very frame.
  const std::string click = [this] {
    engine::Object* next = nullptr;
    for (engine::Object* o : tw.world().allObjects())
      if (o->name() == "btnNext") next = o;
    if (!next) return std::string();
    next->setActive(true);  // as it is once the car wears its sticker
    tw.step(2);
    // The button's centre: the green arrow at the bottom right.
    const engine::Rect r = next->getComponent<engine::UiRect>()->screenRect();
    const std::string x = std::to_string(r.x + r.w / 2), y = std::to_string(720 - (r.y + r.h / 2));
    return "0 mouse-down " + x + " " + y + "\n2 mouse-up " + x + " " + y + "\n";
  }();
  ASSERT_FALSE(click.empty()) << "the workshop has a next button";
  const engine::Ref<engine::Object> oldCamera(&ws->object());
  replay(click);
  int change = -1;
  for (int f = 0; f < 600 && change < 0; ++f) {
    tw.step();
    if (tw.world().activeSceneName() != "Workshop") change = f;
  }
  ASSERT_GE(change, 0) << "the next button changes the scene";
  const std::string next = tw.world().activeSceneName();
  EXPECT_FALSE(oldCamera.get()) << "the old workshop is gone";

  testkit::TestWorld again;
  again.allowLog(testkit::kCanvasStrokeWarning);
  again.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
  again.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
  ASSERT_TRUE(again.world().loadSceneNow("Workshop"));
  again.step(30);
  for (engine::Object* o : again.world().allObjects())
    if (o->name() == "btnNext") o->setActive(true);
  again.step(2);
  const engine::Ref<engine::Object> shopCamera(&WorkShop::onMainCamera(again.world())->object());
  std::vector<engine::TimedInputEvent> events;
  std::string error;
  ASSERT_TRUE(engine::parseInputScript(click + std::to_string(change) + " quit\n", events, error)) << error;
  for (auto& e : events) e.frame += again.platform().framesPumped();
  again.platform().schedule(events);
  again.step(change);
  EXPECT_FALSE(again.platform().quitRequested());
  EXPECT_EQ(again.world().activeSceneName(), "Workshop");
  again.step();  // the scene change and the quit, in one frame
  EXPECT_TRUE(again.platform().quitRequested());
  EXPECT_EQ(again.world().activeSceneName(), next);
  EXPECT_FALSE(shopCamera.get()) << "the old workshop is gone";
  again.step(3);
  EXPECT_EQ(again.world().activeSceneName(), next) << "the new scene runs whole";
  const auto errors = again.log().lines(engine::LogLevel::Error);
  EXPECT_TRUE(errors.empty()) << errors.front();
  expectNoError();
}

}  // namespace
