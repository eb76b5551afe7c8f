// Every activity of the workshop done by a held key, on every car: the lit button pressed
// through the focus, then the tool focused and Enter held until its activity ends. The tool
// travels to the car and works it by itself; each activity must end within a bounded time.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/data/SceneLibrary.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/ui/Focus.h"
#include "game/road/LevelSelection.h"
#include "game/workshop/WorkShop.h"
#include "support/TestWorld.h"

namespace {

/// Seconds a held key may take to end one activity. The strokes pass over the whole body in
/// about three seconds (a tyre in two and a half), and each activity takes three to three and a
/// half seconds here on every car: the bound leaves room for a slower pass, not for a tool that
/// misses what it works.
constexpr float kBoundSeconds = 10.0f;

void key(testkit::TestWorld& tw, engine::InputEvent::Type type, const char* name) {
  tw.queue({type, 0, {}, name});
  tw.step();
}

TEST(HeldKeyTools, EveryActivityOfEveryCarEndsWhileEnterIsHeldOnItsTool) {
  for (int car = 0; car < 4; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    testkit::TestWorld tw;
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
    LevelSelection::selectedCar(tw.world()) = car;
    ASSERT_TRUE(tw.world().loadSceneNow("Workshop"));
    tw.step(30);
    WorkShop* ws = WorkShop::onMainCamera(tw.world());
    ASSERT_NE(ws, nullptr);
    engine::Focus& focus = tw.world().service<engine::Focus>();
    for (int activity = 0; activity < 5; ++activity) {
      SCOPED_TRACE("activity " + std::to_string(activity));
      // The next tool comes in on its lit button (the brush stays for the second tyre).
      auto toolAtRest = [&]() -> engine::Object* {
        for (auto& item : ws->items)
          if (engine::Object* t = item.get(); t && t->activeInHierarchy())
            if (auto* col = t->getComponent<engine::Collider2D>(); col && col->enabled()) return t;
        return nullptr;
      };
      tw.run(1.0f);
      if (!toolAtRest()) {
        engine::Object* lit = nullptr;
        for (auto& b : ws->buttons)
          if (b && b->acceptsPresses()) lit = &b->object();
        ASSERT_NE(lit, nullptr) << "a lit activity button";
        ASSERT_TRUE(focus.focus(lit));
        key(tw, engine::InputEvent::KeyDown, "return");
        key(tw, engine::InputEvent::KeyUp, "return");
        tw.run(1.3f);  // the tool slides in
      }
      engine::Object* tool = toolAtRest();
      ASSERT_NE(tool, nullptr) << "a tool at rest";
      ASSERT_TRUE(focus.focus(tool));
      const int before = ws->activitiesEnded();
      key(tw, engine::InputEvent::KeyDown, "return");
      int frames = 0;
      const int bound = static_cast<int>(kBoundSeconds * 60);
      while (ws->activitiesEnded() == before && frames < bound) {
        tw.step();
        ++frames;
      }
      key(tw, engine::InputEvent::KeyUp, "return");
      EXPECT_LT(frames, bound) << tool->name() << " did not end its activity";
    }
    EXPECT_EQ(ws->activitiesEnded(), 5);
    const auto errors = tw.log().lines(engine::LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

}  // namespace
