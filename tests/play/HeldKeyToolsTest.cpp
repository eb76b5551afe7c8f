// Every activity of the workshop done by a held key, on every car: the lit button pressed
// through the focus, then the tool focused and Enter held until its activity ends. The tool
// travels to the car and works it by itself; each activity must end within a bounded time.
// With the grown-ups' toggle setting, one press starts the tool and the next stops it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/data/SceneLibrary.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/ui/Focus.h"
#include "game/flow/PlaySettings.h"
#include "game/road/LevelSelection.h"
#include "game/workshop/ToolAutoWork.h"
#include "game/workshop/WorkShop.h"
#include "support/GameLogs.h"
#include "support/TestWorld.h"

namespace {

/// Seconds a held key may take to end one activity. The strokes pass over the whole body in
/// about three seconds (a tyre in two and a half), and each activity takes three to three and a
/// half seconds here on every car: the bound leaves room for a slower pass, not for a tool that
/// misses what it works.
constexpr float kBoundSeconds = 10.0f;
constexpr int kBound = static_cast<int>(kBoundSeconds * 60);

struct Workshop {
  explicit Workshop(int car, bool toggles = false) {
    tw.allowLog(testkit::kCanvasStrokeWarning);
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
    LevelSelection::selectedCar(tw.world()) = car;
    PlaySettings::set(tw.world(), PlaySettings::kToolToggles, toggles ? 1 : 0);
    ok = tw.world().loadSceneNow("Workshop");
    tw.step(30);
    ws = WorkShop::onMainCamera(tw.world());
  }
  void key(engine::InputEvent::Type type) {
    tw.queue({type, 0, {}, "return"});
    tw.step();
  }
  void press() {
    key(engine::InputEvent::KeyDown);
    key(engine::InputEvent::KeyUp);
  }
  engine::Object* toolAtRest() {
    for (auto& item : ws->items)
      if (engine::Object* t = item.get(); t && t->activeInHierarchy())
        if (auto* col = t->getComponent<engine::Collider2D>(); col && col->enabled()) return t;
    return nullptr;
  }
  /// The next tool, brought in on its lit button when it is not there yet (the brush stays for
  /// the second tyre), with the focus on it.
  engine::Object* nextTool() {
    tw.run(1.0f);
    if (!toolAtRest()) {
      engine::Object* lit = nullptr;
      for (auto& b : ws->buttons)
        if (b && b->acceptsPresses()) lit = &b->object();
      if (!lit || !focus().focus(lit)) return nullptr;
      press();
      tw.run(1.3f);  // the tool slides in
    }
    engine::Object* tool = toolAtRest();
    return tool && focus().focus(tool) ? tool : nullptr;
  }
  /// Frames until the activity under way ends (kBound when it does not).
  int framesToEnd(int before) {
    int frames = 0;
    while (ws->activitiesEnded() == before && frames < kBound) {
      tw.step();
      ++frames;
    }
    return frames;
  }
  engine::Focus& focus() { return tw.world().service<engine::Focus>(); }

  testkit::TestWorld tw;
  WorkShop* ws = nullptr;
  bool ok = false;
};

TEST(HeldKeyTools, EveryActivityOfEveryCarEndsWhileEnterIsHeldOnItsTool) {
  for (int car = 0; car < 4; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    Workshop w(car);
    ASSERT_TRUE(w.ok && w.ws);
    for (int activity = 0; activity < 5; ++activity) {
      SCOPED_TRACE("activity " + std::to_string(activity));
      engine::Object* tool = w.nextTool();
      ASSERT_NE(tool, nullptr) << "a tool at rest, focused";
      const int before = w.ws->activitiesEnded();
      w.key(engine::InputEvent::KeyDown);
      const int frames = w.framesToEnd(before);
      w.key(engine::InputEvent::KeyUp);
      EXPECT_LT(frames, kBound) << tool->name() << " did not end its activity";
    }
    EXPECT_EQ(w.ws->activitiesEnded(), 5);
    const auto errors = w.tw.log().lines(engine::LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

TEST(HeldKeyTools, ToggledOnePressStartsTheToolAndTheNextStopsIt) {
  Workshop w(0, true);
  ASSERT_TRUE(w.ok && w.ws);
  // The shower: one press, and it works until its activity ends.
  engine::Object* shower = w.nextTool();
  ASSERT_NE(shower, nullptr);
  w.press();
  EXPECT_LT(w.framesToEnd(0), kBound);
  // The sponge: a second press stops it half way, and it goes back to rest.
  engine::Object* sponge = w.nextTool();
  ASSERT_NE(sponge, nullptr);
  w.press();
  w.tw.run(1.0f);
  ToolAutoWork* work = sponge->getComponent<ToolAutoWork>();
  ASSERT_NE(work, nullptr);
  EXPECT_TRUE(work->working()) << "still at work after its key came up";
  w.press();
  EXPECT_FALSE(work->working());
  w.tw.run(1.0f);
  EXPECT_EQ(w.ws->activitiesEnded(), 1) << "stopped before its end";
  EXPECT_EQ(w.toolAtRest(), sponge) << "back where it rests";
  ASSERT_TRUE(w.focus().focus(sponge));
  w.press();
  EXPECT_LT(w.framesToEnd(1), kBound) << "and started again, it ends its activity";
}

}  // namespace
