// Scene changes: through the loading screen with the settings menu frozen and the ad flag set,
// the change routine alone, the direct change, and the mends for a scene without a fader and a
// change with nothing selected.
#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "game/flow/SceneButton.h"
#include "support/TestWorld.h"
#include "tests/game/flow/FlowScene.h"

namespace {

struct ChangeScene {
  testkit::TestWorld tw;  // 60 frames per second
  flowtest::Overlay ov;
  flowtest::SceneParts parts;
  int loadingBuilt = 0;
  int targetBuilt = 0;
  explicit ChangeScene(bool withFader = true, float fadingSpeed = 0.8f) {
    tw.world().registerScene("Loading", [this](engine::World& w) {
      ++loadingBuilt;
      flowtest::buildScene(w);
      return true;
    });
    tw.world().registerScene("Road", [this](engine::World& w) {
      ++targetBuilt;
      flowtest::buildScene(w);
      return true;
    });
    tw.build(
        [&](engine::World& w) {
          ov = flowtest::buildOverlay(w);
          parts = flowtest::buildScene(w, withFader, fadingSpeed);
        },
        "Workshop");
    tw.step(1);
  }
  engine::World& w() { return tw.world(); }
  /// What a press on the next button leaves: it is the selected UI object.
  void selectNext() { parts.events->setSelectedUiObject(parts.nextButton); }
  /// Frames until "Loading" has been built (at most `limit`).
  int framesUntilLoading(int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      tw.step(1);
      if (loadingBuilt > 0) return i;
    }
    return -1;
  }
};

TEST(NextButtonEventClick, InstanceIsSetBeforeTheFirstFrame) {
  ChangeScene s;
  EXPECT_EQ(NextButtonEventClick::instance(s.w()).get(), s.parts.changer);
}

TEST(NextButtonEventClick, ThroughLoadingFreezesTheMenuHidesControlsAndLoadsAfterTheFade) {
  ChangeScene s;
  s.parts.changer->showAdInNextScene = true;
  s.selectNext();
  s.parts.changer->nextButtonClickEvent("Road");
  EXPECT_FALSE(SettingPanel::canTapSettings(s.w()));
  EXPECT_FALSE(s.parts.nextButton->getComponent<engine::Button>()->interactable);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(s.ov.button(i).interactable) << i;
    EXPECT_EQ(s.ov.image(i).color, (engine::Color{1, 1, 1, 0})) << i;
  }
  EXPECT_FALSE(s.parts.control->activeSelf());
  EXPECT_TRUE(GeneralFunctions::showAd(s.w()));
  EXPECT_TRUE(NextButtonEventClick::nextScene(s.w()).empty());
  // The settings button does nothing until the next scene has loaded.
  s.ov.panel->settingsButton();
  EXPECT_FALSE(s.ov.panel->openMenu);
  // 0.8 s of real time: 48 frames, then the load at the end of that frame.
  EXPECT_EQ(s.framesUntilLoading(), 48);
  EXPECT_EQ(NextButtonEventClick::nextScene(s.w()), "Road");
  EXPECT_EQ(s.w().activeSceneName(), "Loading");
  EXPECT_EQ(s.targetBuilt, 0);
  // The new scene gives the menu back.
  EXPECT_TRUE(SettingPanel::canTapSettings(s.w()));
  EXPECT_EQ(s.ov.image(0).color, (engine::Color{1, 1, 1, 1}));
}

// The wait is the fader's FadingSpeed in real seconds, and a change started while the settings
// menu holds the game at time scale 0 still completes (and collapses the menu on the way).
TEST(NextButtonEventClick, WaitsTheFadersSpeedInRealTimeEvenFromAPausedGame) {
  struct Case {
    float speed;
    bool paused;
    int frames;
  };
  for (Case c : {Case{0.8f, false, 48}, Case{2.0f, false, 120}, Case{0.8f, true, 48}, Case{2.0f, true, 120}}) {
    SCOPED_TRACE(testing::Message() << c.speed << (c.paused ? " paused" : ""));
    ChangeScene s(true, c.speed);
    if (c.paused) {
      s.ov.panel->settingsButton();
      s.tw.run(0.55f);
      ASSERT_EQ(s.w().time().timeScale, 0);
    }
    s.selectNext();
    s.parts.changer->nextButtonClickEvent("Road");
    EXPECT_EQ(s.w().time().timeScale, 1);
    if (c.paused) {
      EXPECT_FALSE(s.ov.panel->openMenu);
    }
    EXPECT_EQ(s.framesUntilLoading(), c.frames);
  }
}

TEST(NextButtonEventClick, GoToNextSceneLeavesTheMenuAndTheAdFlagAlone) {
  ChangeScene s;
  s.parts.changer->showAdInNextScene = true;
  GeneralFunctions::showAd(s.w()) = false;
  s.ov.panel->settingsButton();
  s.tw.run(0.55f);
  ASSERT_TRUE(s.ov.panel->canStartNowState());
  s.parts.changer->goToNextScene("Road");
  EXPECT_FALSE(GeneralFunctions::showAd(s.w()));
  EXPECT_TRUE(SettingPanel::canTapSettings(s.w()));
  EXPECT_TRUE(s.ov.panel->openMenu);
  EXPECT_TRUE(s.parts.control->activeSelf());
  EXPECT_EQ(s.ov.image(0).color, (engine::Color{1, 1, 1, 1}));
  // Paused by the menu: the real-time wait still ends.
  EXPECT_EQ(s.framesUntilLoading(), 48);
  EXPECT_EQ(NextButtonEventClick::nextScene(s.w()), "Road");
  EXPECT_FALSE(GeneralFunctions::showAd(s.w()));
}

TEST(NextButtonEventClick, DirectChangeSoundsTheButtonBurstsParticlesAndKeepsNextScene) {
  ChangeScene s;
  s.tw.expectLog("NextButtonEventClick: no selected button with a sound to play");
  NextButtonEventClick::nextScene(s.w()) = "Workshop";
  engine::ParticleSystem* burst = nullptr;
  s.tw.world().registerScene("Here", [&](engine::World& w) {
    s.parts = flowtest::buildScene(w);
    burst = &w.createObject("Button Particles").addComponent<engine::ParticleSystem>();
    burst->playOnAwake = false;
    return true;
  });
  s.w().loadSceneNow("Here");
  s.tw.step(1);
  s.w().time().timeScale = 0;
  s.selectNext();
  auto* click = s.parts.nextButton->getComponent<engine::AudioSource>();
  ASSERT_EQ(click, nullptr);
  s.parts.nextButton->addComponent<engine::AudioSource>().playOnAwake = false;
  click = s.parts.nextButton->getComponent<engine::AudioSource>();
  click->clip = engine::AudioClip::make("click", 1);
  s.parts.changer->nextButtonClickButtonWithoutLoading("Road");
  EXPECT_EQ(s.w().time().timeScale, 1);
  EXPECT_TRUE(click->isPlaying());
  EXPECT_TRUE(burst->isPlaying());
  s.tw.step(1);
  EXPECT_EQ(s.w().activeSceneName(), "Road");
  EXPECT_EQ(s.loadingBuilt, 0);
  EXPECT_EQ(NextButtonEventClick::nextScene(s.w()), "Workshop");
  // Without a "Button Particles" object or a selected button it still changes scene.
  s.tw.step(1);  // the new scene's changer starts
  ASSERT_TRUE(NextButtonEventClick::instance(s.w()));
  s.tw.log().clear();
  s.w().find("EventSystem")->getComponent<engine::EventSystem>()->setSelectedUiObject(nullptr);
  NextButtonEventClick::instance(s.w())->nextButtonClickButtonWithoutLoading("Loading");
  s.tw.step(1);
  EXPECT_EQ(s.w().activeSceneName(), "Loading");
  EXPECT_TRUE(s.tw.log().contains("NextButtonEventClick: no selected button with a sound to play"));
}

// The mends: with nothing selected there is no button to switch off, and without a fader there
// is no FadingSpeed to wait: each use is skipped with an error and the wait is the default 0.8 s.
TEST(NextButtonEventClick, NothingSelectedAndNoFaderAreLoggedAndTheChangeStillHappens) {
  ChangeScene s(false);
  s.tw.expectLog("NextButtonEventClick: no selected button to switch off");
  s.tw.expectLog("NextButtonEventClick: no ScreenFader in the scene, waiting 0.8 s");
  s.parts.changer->nextButtonClickEvent("Road");
  EXPECT_TRUE(s.tw.log().contains("NextButtonEventClick: no selected button to switch off"));
  EXPECT_TRUE(s.tw.log().contains("NextButtonEventClick: no ScreenFader in the scene, waiting 0.8 s"));
  EXPECT_TRUE(s.parts.nextButton->getComponent<engine::Button>()->interactable);
  EXPECT_EQ(s.framesUntilLoading(), 48);
  EXPECT_EQ(NextButtonEventClick::nextScene(s.w()), "Road");
}

// The button binding, clicked as a player clicks it: the pressed button is the selected one.
TEST(SceneButton, AClickChangesSceneThroughItsOwnChanger) {
  ChangeScene s;
  auto& binding = s.parts.nextButton->addComponent<SceneButton>();
  binding.scene = "Road";
  s.parts.changer->showAdInNextScene = true;
  s.tw.step(1);
  const engine::Vec2 at = flowtest::screenOf({560, -270});
  s.tw.mouseDown(at.x, at.y);
  s.tw.mouseUp(at.x, at.y);
  EXPECT_FALSE(s.parts.nextButton->getComponent<engine::Button>()->interactable);
  EXPECT_TRUE(GeneralFunctions::showAd(s.w()));
  // A second click on the same button starts nothing more.
  s.tw.mouseDown(at.x, at.y);
  s.tw.mouseUp(at.x, at.y);
  EXPECT_GT(s.framesUntilLoading(), 40);
  EXPECT_EQ(s.loadingBuilt, 1);
  EXPECT_EQ(NextButtonEventClick::nextScene(s.w()), "Road");
  s.tw.step(120);
  EXPECT_EQ(s.loadingBuilt, 1);
}

}  // namespace
