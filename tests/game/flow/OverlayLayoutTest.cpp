// The settings overlay in the game's own scenes, on screens of every shape: the settings button
// in the safe area's top-right corner, big enough for a child's finger and the press target at
// its centre, clear of the scene's controls; opened, the whole column on screen, each button
// apart from the others and the press target at its centre, the blocker taking presses elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"
#include "tests/game/flow/FlowScene.h"
#include "support/ScreenShapes.h"
#include "support/GameLogs.h"

namespace {

using engine::Rect;
using engine::Vec2;

using testkit::Screen;

const Screen kScreens[] = {
    {"16:9", {1280, 720}},
    {"4:3", {1024, 768}},
    {"21:9", {2520, 1080}},
    {"portrait 9:16", {1080, 1920}},
    {"square", {700, 700}},
    {"short", {1280, 400}},
    {"notched phone, landscape", {2532, 1170}, 141, 63, 141, 0},
};

using testkit::inside;
using testkit::overlap;
using testkit::centre;
bool isOrUnder(const engine::Object* o, const engine::Object* top) {
  for (; o; o = o->parent())
    if (o == top) return true;
  return false;
}

engine::Object* menuButton(SettingPanel& p, int i) { return p.menuButton[static_cast<size_t>(i)].get(); }
Rect rectOf(engine::Object* o) { return o->getComponent<engine::UiRect>()->screenRect(); }

TEST(OverlayLayout, TheSettingsMenuFitsEveryScreenInEveryScene) {
  for (const char* scene : {"Workshop", "Loading"}) {
    for (const Screen& s : kScreens) {
      SCOPED_TRACE(std::string(scene) + ", " + s.name);
      testkit::TestWorld tw(s.size);
      tw.allowLog(testkit::kCanvasStrokeWarning);
      tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
      tw.platform().setSafeAreaInsets(s.left, s.bottom, s.right, s.top);
      tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
      tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
      ASSERT_TRUE(tw.world().loadSceneNow(scene));
      tw.step(1);
      engine::World& w = tw.world();
      SettingPanel* panel = SettingPanel::instance(tw.world()).get();
      ASSERT_NE(panel, nullptr);
      ASSERT_EQ(panel->menuButton.size(), 4u);
      const Rect safe = tw.platform().safeArea();

      // Closed: the settings button in the top-right corner of the safe area.
      engine::Object* settings = menuButton(*panel, 0);
      const Rect r = rectOf(settings);
      EXPECT_TRUE(inside(r, safe));
      EXPECT_GT(r.x + r.w / 2, safe.x + safe.w * 0.75f) << "on the right";
      EXPECT_GT(r.y + r.h / 2, safe.y + safe.h * 0.75f) << "at the top";
      EXPECT_TRUE(isOrUnder(engine::uiTargetAt(w, centre(r)), settings));
      // 9 mm on a 6-inch 16:9 phone is about 100 px of 1280x720; smaller screens scale it down.
      const float scale = std::min(static_cast<float>(s.size.x) / 1280, static_cast<float>(s.size.y) / 720);
      EXPECT_GE(std::min(r.w, r.h), 100 * scale - 0.5f);
      // Clear of the scene's own controls (the workshop's, its sticker panel opened).
      if (std::string(scene) == "Workshop") {
        for (const char* path : {"Button 0", "btnWork", "btnNext", "Panel 0"}) {
          std::vector<engine::Object*> found;
          for (engine::Object* o : w.allObjects())
            if (o->name() == path) found.push_back(o);
          ASSERT_EQ(found.size(), 1u) << path;
          if (std::string(path) == "Panel 0") found[0]->transform().setLocalScale({1, 1, 1});
          EXPECT_FALSE(overlap(r, rectOf(found[0]))) << path;
        }
      }

      // Opened: every button on screen, one below the other, each taking its own press (the
      // loading screen's menu has no home button).
      panel->settingsButton();
      tw.run(0.6f);
      ASSERT_TRUE(panel->canStartNowState());
      std::vector<Rect> placed;
      for (int i = 0; i < 4; ++i) {
        engine::Object* b = menuButton(*panel, i);
        const bool leftOut = i == 2 && std::string(scene) == "Loading";
        EXPECT_EQ(b->activeInHierarchy(), !leftOut) << i;
        if (leftOut) continue;
        const Rect br = rectOf(b);
        EXPECT_TRUE(inside(br, safe)) << i;
        for (const Rect& other : placed) EXPECT_FALSE(overlap(br, other)) << i;
        EXPECT_EQ(engine::uiTargetAt(w, centre(br)), b) << i;
        placed.push_back(br);
      }
      // Elsewhere the blocker takes the press, so nothing of the paused scene reacts.
      EXPECT_EQ(engine::uiTargetAt(w, centre(safe)), panel->colliderOfBG.get());
    }
  }
}

}  // namespace
