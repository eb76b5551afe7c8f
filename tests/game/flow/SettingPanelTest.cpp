// The settings panel: its states and close requests in each, the fan-out (and the main menu's
// skipped button), the pause and silence, the music toggle, the after-load handler, and the
// panel and music objects that survive while their later copies remove themselves.
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "game/flow/SettingsMenuButton.h"
#include "support/TestWorld.h"
#include "tests/game/flow/FlowScene.h"

namespace {

using flowtest::kGap;

struct PanelScene {
  testkit::TestWorld tw;  // 60 frames per second
  flowtest::Overlay ov;
  flowtest::SceneParts parts;
  explicit PanelScene(const std::string& name = "Workshop") {
    tw.build(
        [this](engine::World& w) {
          ov = flowtest::buildOverlay(w);
          parts = flowtest::buildScene(w);
        },
        name);
    tw.step(1);  // the panel's first frame
  }
  engine::World& w() { return tw.world(); }
  SettingPanel& panel() { return *ov.panel; }
  float listener() { return engine::AudioListener::volume(w()); }
  bool allInteractable() {
    for (int i = 0; i < 4; ++i)
      if (!ov.button(i).interactable) return false;
    return true;
  }
  bool noneInteractable() {
    for (int i = 0; i < 4; ++i)
      if (ov.button(i).interactable) return false;
    return true;
  }
  /// A close request the way the back key or a scene change makes one: the routine started on
  /// another behaviour.
  void requestClose() { parts.changer->startRoutine(panel().CloseSettingsPanel()); }
  void open() {
    panel().settingsButton();
    tw.run(0.55f);
  }
};

TEST(SettingPanel, StartsClosedWithMusicOnAndTheSettingsButtonWorking) {
  PanelScene s;
  EXPECT_EQ(SettingPanel::instance(s.w()).get(), &s.panel());
  EXPECT_EQ(SettingPanel::Instance(s.w()), &s.panel());
  EXPECT_EQ(BgSoundController::Instance(s.w()), s.ov.musicController);
  EXPECT_TRUE(SettingPanel::canTapSettings(s.w()));
  EXPECT_TRUE(SettingPanel::playMusic(s.w()));
  EXPECT_TRUE(s.panel().turnOffMusicState());
  EXPECT_FALSE(s.panel().openMenu);
  EXPECT_FALSE(s.panel().canStartNowState());
  EXPECT_EQ(s.panel().listSizeState(), 3);
  EXPECT_TRUE(s.ov.panel->object().persistent());
  EXPECT_TRUE(s.ov.music->object().persistent());
}

TEST(SettingPanel, FanOutPlacesTheButtonsOneGapApartThenPausesAndSilences) {
  PanelScene s;
  const float y0 = s.ov.y(0);
  s.panel().settingsButton();
  // Opening: the menu counts as open, the buttons wait, the game still runs.
  EXPECT_TRUE(s.panel().openMenu);
  EXPECT_FALSE(s.panel().canStartNowState());
  EXPECT_TRUE(s.noneInteractable());
  EXPECT_TRUE(s.ov.blackBG->activeSelf());
  EXPECT_TRUE(s.ov.blocker->activeSelf());
  EXPECT_EQ(s.ov.blackBG->getComponent<engine::Image>()->color, (engine::Color{0, 0, 0, 0.5f}));
  EXPECT_TRUE(s.ov.menu[1]->activeSelf());
  EXPECT_TRUE(s.ov.menu[2]->activeSelf());
  s.tw.run(0.45f);
  EXPECT_EQ(s.w().time().timeScale, 1);
  EXPECT_FALSE(s.panel().canStartNowState());
  s.tw.run(0.1f);
  // Open: paused and silent, every button usable, one below the other.
  EXPECT_TRUE(s.panel().canStartNowState());
  EXPECT_EQ(s.w().time().timeScale, 0);
  EXPECT_EQ(s.listener(), 0);
  EXPECT_EQ(s.ov.music->volume, 0);
  EXPECT_TRUE(s.allInteractable());
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(s.ov.y(i), y0 - kGap * static_cast<float>(i)) << "button " << i;
}

// The main menu leaves the home button (index 2) where it is; the next button closes the gap.
// The mend: the game's main menu is "MainMenu", so that name skips it as well as "Main Menu";
// and the loading screen, which must not be left half-way, shows no home button either.
TEST(SettingPanel, TheMainMenuAndTheLoadingScreenSkipTheButtonAtIndexTwo) {
  struct Case {
    const char* scene;
    bool skips;
  };
  for (Case c : {Case{"Main Menu", true}, Case{"MainMenu", true}, Case{"Workshop", false}, Case{"Loading", true}}) {
    PanelScene s(c.scene);
    const float y0 = s.ov.y(0);
    s.open();
    ASSERT_TRUE(s.panel().canStartNowState()) << c.scene;
    EXPECT_FLOAT_EQ(s.ov.y(1), y0 - kGap) << c.scene;
    if (c.skips) {
      EXPECT_FALSE(s.ov.menu[2]->activeSelf()) << c.scene;
      EXPECT_FLOAT_EQ(s.ov.y(2), y0) << c.scene;
      EXPECT_FLOAT_EQ(s.ov.y(3), y0 - 2 * kGap) << c.scene;
    } else {
      EXPECT_TRUE(s.ov.menu[2]->activeSelf()) << c.scene;
      EXPECT_FLOAT_EQ(s.ov.y(2), y0 - 2 * kGap) << c.scene;
      EXPECT_FLOAT_EQ(s.ov.y(3), y0 - 3 * kGap) << c.scene;
    }
  }
}

// A close request in each state of the panel: only an open (paused) menu collapses.
TEST(SettingPanel, CloseRequestInEachState) {
  enum State { Closed, Opening, Open, Collapsing };
  for (State st : {Closed, Opening, Open, Collapsing}) {
    SCOPED_TRACE(st);
    PanelScene s;
    const engine::Vec3 home = s.ov.menu[0]->transform().localPosition();
    if (st == Opening) {
      s.panel().settingsButton();
      s.tw.run(0.2f);
    } else if (st == Open) {
      s.open();
    } else if (st == Collapsing) {
      s.open();
      s.panel().CrossButton();
      s.tw.run(0.2f);
      ASSERT_FALSE(s.panel().openMenu);
      ASSERT_TRUE(s.noneInteractable());
    }
    s.requestClose();
    switch (st) {
      case Closed:
        EXPECT_FALSE(s.panel().openMenu);
        EXPECT_EQ(s.w().time().timeScale, 1);
        EXPECT_TRUE(s.allInteractable());
        EXPECT_FALSE(s.ov.blackBG->activeSelf());
        break;
      case Opening:
        // Nothing changes; the fan-out goes on and pauses the game as usual.
        EXPECT_TRUE(s.panel().openMenu);
        EXPECT_TRUE(s.ov.blackBG->activeSelf());
        s.tw.run(0.4f);
        EXPECT_TRUE(s.panel().canStartNowState());
        EXPECT_EQ(s.w().time().timeScale, 0);
        break;
      case Open:
        // Collapsing at once: time runs, sound returns, buttons wait, the dim goes.
        EXPECT_FALSE(s.panel().openMenu);
        EXPECT_FALSE(s.panel().canStartNowState());
        EXPECT_EQ(s.w().time().timeScale, 1);
        EXPECT_EQ(s.listener(), 1);
        EXPECT_FLOAT_EQ(s.ov.music->volume, 0.3f);
        EXPECT_TRUE(s.noneInteractable());
        EXPECT_FALSE(s.ov.blackBG->activeSelf());
        EXPECT_FALSE(s.ov.blocker->activeSelf());
        s.tw.run(0.45f);
        EXPECT_TRUE(s.noneInteractable());
        s.tw.run(0.1f);
        EXPECT_TRUE(s.allInteractable());
        EXPECT_EQ(s.ov.blackBG->getComponent<engine::Image>()->color, (engine::Color{0, 0, 0, 0}));
        for (int i = 1; i < 4; ++i) EXPECT_EQ(s.ov.menu[i]->transform().localPosition(), home) << i;
        break;
      case Collapsing:
        // The request ends at its first step; the running collapse finishes on time.
        EXPECT_TRUE(s.noneInteractable());
        s.tw.run(0.25f);  // 0.45 s into the 0.5 s wait
        EXPECT_TRUE(s.noneInteractable());
        s.tw.run(0.1f);
        EXPECT_TRUE(s.allInteractable());
        EXPECT_FALSE(s.panel().openMenu);
        break;
    }
    // Whatever the state, the panel ends closed or open, never half-way.
    s.tw.run(1.0f);
    EXPECT_EQ(s.panel().openMenu, s.panel().canStartNowState());
  }
}

TEST(SettingPanel, TwoClosingRoutinesInOneFrameCollapseOnce) {
  PanelScene s;
  s.open();
  s.panel().CrossButton();  // on the panel
  s.requestClose();         // and on another behaviour, in the same frame
  auto& tweens = s.w().service<engine::Tweens>();
  for (int i = 1; i < 4; ++i) EXPECT_EQ(tweens.count(engine::TweenTarget::of(s.ov.menu[i]->transform())), 1) << i;
  s.tw.run(0.6f);
  EXPECT_FALSE(s.panel().openMenu);
  EXPECT_TRUE(s.allInteractable());
  EXPECT_EQ(s.w().time().timeScale, 1);
  // The settings button opens it again as from the start.
  s.panel().settingsButton();
  s.tw.run(0.55f);
  EXPECT_TRUE(s.panel().canStartNowState());
}

TEST(SettingPanel, SettingsButtonTogglesAndDoesNothingWhileCanTapSettingsIsFalse) {
  PanelScene s;
  SettingPanel::canTapSettings(s.w()) = false;
  s.panel().settingsButton();
  EXPECT_FALSE(s.panel().openMenu);
  EXPECT_FALSE(s.ov.blackBG->activeSelf());
  SettingPanel::canTapSettings(s.w()) = true;
  s.open();
  s.panel().settingsButton();  // open: the same button collapses it
  EXPECT_FALSE(s.panel().openMenu);
  EXPECT_EQ(s.w().time().timeScale, 1);
}

// Closing restores sound as the music setting says: off keeps everything at 0.
TEST(SettingPanel, CloseRestoresVolumesByTheMusicSetting) {
  for (bool musicOn : {true, false}) {
    SCOPED_TRACE(musicOn);
    PanelScene s;
    if (!musicOn) s.panel().musicButtonClickEvent();
    s.open();
    EXPECT_EQ(s.listener(), 0);
    s.panel().CrossButton();
    s.tw.run(0.6f);
    EXPECT_EQ(s.listener(), musicOn ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(s.ov.music->volume, musicOn ? 0.3f : 0.0f);
    EXPECT_EQ(SettingPanel::playMusic(s.w()), musicOn);
  }
}

TEST(SettingPanel, MusicToggleSwapsTheFaceAndActsAtOnceEvenWhilePaused) {
  PanelScene s;
  s.open();
  ASSERT_EQ(s.w().time().timeScale, 0);
  s.panel().musicButtonClickEvent();  // off
  EXPECT_FALSE(SettingPanel::playMusic(s.w()));
  EXPECT_FALSE(s.panel().turnOffMusicState());
  EXPECT_EQ(s.ov.image(1).sprite, s.ov.musicOff);
  EXPECT_EQ(s.listener(), 0);
  s.panel().musicButtonClickEvent();  // on, while paused: audible although time stands still
  EXPECT_TRUE(SettingPanel::playMusic(s.w()));
  EXPECT_EQ(s.ov.image(1).sprite, s.ov.musicOn);
  EXPECT_EQ(s.listener(), 1);
  EXPECT_FLOAT_EQ(s.ov.music->volume, 0.3f);
  EXPECT_EQ(s.w().time().timeScale, 0);
  EXPECT_TRUE(s.panel().openMenu);
}

TEST(SettingPanel, ASingleButtonListTweensTheSettingsButtonOntoItself) {
  testkit::TestWorld tw;
  flowtest::Overlay ov;
  tw.build([&](engine::World& w) {
    ov = flowtest::buildOverlay(w);
    ov.panel->menuButton.resize(1);
  });
  tw.step(1);
  const engine::Vec3 before = ov.menu[0]->transform().localPosition();
  ov.panel->settingsButton();
  tw.run(0.55f);
  EXPECT_TRUE(ov.panel->canStartNowState());
  EXPECT_EQ(ov.menu[0]->transform().localPosition(), before);
  EXPECT_FALSE(ov.menu[1]->activeSelf());
}

// A later scene brings its own panel and music object: they go, and the first ones keep their
// state (the music toggle and its face included) and the music keeps playing.
TEST(SettingPanel, LaterCopiesOfThePanelAndTheMusicRemoveThemselves) {
  PanelScene s;
  s.panel().musicButtonClickEvent();
  ASSERT_TRUE(s.ov.music->isPlaying());
  s.tw.build([&](engine::World& w) {
    flowtest::buildOverlay(w);
    flowtest::buildScene(w);
  }, "Road");
  s.tw.step(2);
  EXPECT_EQ(SettingPanel::instance(s.w()).get(), s.ov.panel);
  EXPECT_EQ(BgSoundController::instance(s.w()).get(), s.ov.musicController);
  int panels = 0, musics = 0;
  for (engine::Object* o : s.w().allObjects()) {
    if (o->destroyRequested()) continue;
    if (o->getComponent<SettingPanel>()) ++panels;
    if (o->getComponent<BgSoundController>()) ++musics;
  }
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(musics, 1);
  EXPECT_FALSE(s.panel().turnOffMusicState());
  EXPECT_EQ(s.ov.image(1).sprite, s.ov.musicOff);
  EXPECT_FALSE(SettingPanel::playMusic(s.w()));
  EXPECT_TRUE(s.ov.music->isPlaying());
  EXPECT_EQ(s.w().find("BGSound"), &s.ov.music->object());
}

// After any load: time runs, the settings button works, every menu button is opaque white and
// usable, an open menu collapses, and the confirmation is hidden only in "Loading".
TEST(SettingPanel, AfterEachLoadTheMenuComesBackAndAnOpenMenuCollapses) {
  for (const char* next : {"Loading", "Road"}) {
    SCOPED_TRACE(next);
    PanelScene s;
    s.open();
    // What a scene change leaves: the menu hidden and frozen, time stopped by someone.
    SettingPanel::canTapSettings(s.w()) = false;
    for (int i = 0; i < 4; ++i) {
      s.ov.button(i).interactable = false;
      s.ov.image(i).color = {1, 1, 1, 0};
    }
    s.panel().menuButton.emplace_back(nullptr);  // a fifth entry that reads empty
    s.tw.build([](engine::World& w) { flowtest::buildScene(w); }, next);
    EXPECT_EQ(s.w().time().timeScale, 1);
    EXPECT_TRUE(SettingPanel::canTapSettings(s.w()));
    EXPECT_EQ(s.panel().listSizeState(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(s.ov.image(i).color, (engine::Color{1, 1, 1, 1})) << i;
    }
    EXPECT_EQ(s.ov.confirmation->activeSelf(), std::string(next) != "Loading");
    // The load's closing routine collapsed the open menu.
    EXPECT_FALSE(s.panel().openMenu);
    EXPECT_EQ(s.listener(), 1);
    s.tw.run(0.6f);
    EXPECT_TRUE(s.allInteractable());
  }
}

// A click on the settings button as a player makes it, through the button binding.
TEST(SettingPanel, ClicksReachThePanelThroughItsButtons) {
  testkit::TestWorld tw;
  flowtest::Overlay ov;
  tw.build([&](engine::World& w) {
    ov = flowtest::buildOverlay(w);
    flowtest::buildScene(w);
    ov.menu[0]->addComponent<SettingsMenuButton>().action = SettingsMenuButton::Settings;
    ov.menu[1]->addComponent<SettingsMenuButton>().action = SettingsMenuButton::Music;
    ov.menu[3]->addComponent<SettingsMenuButton>().action = SettingsMenuButton::Cross;
  });
  tw.step(1);
  const engine::Vec2 at = flowtest::screenOf({flowtest::kCorner.x, flowtest::kCorner.y});
  tw.mouseDown(at.x, at.y);
  tw.mouseUp(at.x, at.y);
  EXPECT_TRUE(ov.panel->openMenu);
  tw.run(0.6f);
  ASSERT_TRUE(ov.panel->canStartNowState());
  const engine::Vec2 music = flowtest::screenOf({flowtest::kCorner.x, flowtest::kCorner.y - kGap});
  tw.mouseDown(music.x, music.y);
  tw.mouseUp(music.x, music.y);
  EXPECT_FALSE(SettingPanel::playMusic(tw.world()));
  const engine::Vec2 close = flowtest::screenOf({flowtest::kCorner.x, flowtest::kCorner.y - 3 * kGap});
  tw.mouseDown(close.x, close.y);
  tw.mouseUp(close.x, close.y);
  EXPECT_FALSE(ov.panel->openMenu);
  EXPECT_EQ(engine::AudioListener::volume(tw.world()), 0);  // music stays off
  // The blocker took no press meant for the scene while the menu was open, and is gone now.
  EXPECT_FALSE(ov.blocker->activeSelf());
}

}  // namespace
