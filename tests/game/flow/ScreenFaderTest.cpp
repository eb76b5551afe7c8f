// The screen fader: alpha bounds, the fade-out time, stillness while the game is paused.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/flow/ScreenFader.h"
#include "support/TestWorld.h"

namespace {

struct FaderScene {
  testkit::TestWorld tw;  // 60 frames per second
  ScreenFader* fader = nullptr;
  FaderScene() {
    tw.build([this](engine::World& w) { fader = &w.createObject("Fader").addComponent<ScreenFader>(); });
  }
};

TEST(ScreenFader, BornCoveringAndFadingInUntilClear) {
  FaderScene s;
  EXPECT_EQ(ScreenFader::instance(s.tw.world()).get(), s.fader);
  EXPECT_EQ(s.fader->fadingDirection(), -1);
  s.tw.step(1);
  EXPECT_NEAR(s.fader->alpha(), 1.0f - 0.8f / 60.0f, 1e-5f);
  s.tw.run(1.0f);
  EXPECT_NEAR(s.fader->alpha(), 1.0f - 0.8f * (61.0f / 60.0f), 1e-4f);
  s.tw.run(10.0f);
  EXPECT_EQ(s.fader->alpha(), 0.0f);
}

TEST(ScreenFader, FadingOutReachesFullCoverAfterOneOverSpeedAndStaysThere) {
  FaderScene s;
  s.tw.run(2.0f);
  ASSERT_EQ(s.fader->alpha(), 0.0f);
  s.fader->sceneLoaded(1);
  s.tw.run(1.2f);  // 72 frames: 0.96
  EXPECT_NEAR(s.fader->alpha(), 0.96f, 1e-4f);
  s.tw.step(3);  // 75 frames = 1.25 s
  EXPECT_NEAR(s.fader->alpha(), 1.0f, 1e-5f);
  s.tw.run(5.0f);
  EXPECT_EQ(s.fader->alpha(), 1.0f);
}

TEST(ScreenFader, HoldsStillWhileTimeScaleIsZero) {
  FaderScene s;
  s.tw.run(0.5f);
  const float before = s.fader->alpha();
  s.tw.world().time().timeScale = 0;
  s.tw.run(3.0f);
  EXPECT_EQ(s.fader->alpha(), before);
  // Several GUI passes in one frame move it several times; with no scaled time, not at all.
  s.fader->onGui();
  s.fader->onGui();
  EXPECT_EQ(s.fader->alpha(), before);
  s.tw.world().time().timeScale = 1;
  s.tw.step(1);
  EXPECT_LT(s.fader->alpha(), before);
}

TEST(ScreenFader, InstanceReadsEmptyOnceItsSceneIsGone) {
  FaderScene s;
  ASSERT_TRUE(ScreenFader::instance(s.tw.world()));
  s.tw.build([](engine::World& w) { w.createObject("Empty"); }, "Other");
  EXPECT_FALSE(ScreenFader::instance(s.tw.world()));
}

}  // namespace
