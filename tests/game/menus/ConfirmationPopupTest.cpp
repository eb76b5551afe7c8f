// The home confirmation that travels with the settings panel: opened by the back key or the
// home button in a play scene, answered no or yes, with the music on or off; and the cases
// where it must stay shut (the main menu, a scene change, the loading screen).
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "PlayScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/flow/NextButtonEventClick.h"
#include "game/flow/ScreenFader.h"
#include "game/flow/SettingPanel.h"
#include "game/menus/ConfirmationPopup.h"

namespace {

using menutest::MenuWorld;
using namespace menutest::play;

TEST(ConfirmationPopup, TheBackKeyNeverOpensItInTheMainMenu) {
  for (bool firstRun : {true, false}) {
    MenuWorld m(firstRun ? std::map<std::string, int>{} : std::map<std::string, int>{{"FirstTimeGamePlay", 1}});
    m.loadMenu();
    ASSERT_TRUE(ConfirmationPopup::instance(m.world()));
    m.back();
    m.back();
    EXPECT_FALSE(m.active(kPopup));
    EXPECT_EQ(m.world().time().timeScale, 1.0f);
  }
}

TEST(ConfirmationPopup, BackKeyWithTheMenuClosedPausesAndSilencesTheGame) {
  Play p;
  ASSERT_TRUE(p.music().isPlaying());
  p.m.back();
  EXPECT_TRUE(p.shown());
  EXPECT_TRUE(p.m.active(kCollider));
  EXPECT_EQ(p.timeScale(), 0.0f);
  EXPECT_EQ(p.volume(), 0.0f);
  EXPECT_TRUE(p.music().isPaused());
  EXPECT_EQ(p.colorOf(kPopup).a, 0.5f);
  EXPECT_EQ(p.colorOf("Settings/Black BG").a, 0.0f);
  EXPECT_TRUE(ConfirmationPopup::instance(p.m.world())->pausedByBackKey());

  // Shown: another back key changes nothing.
  p.m.back();
  EXPECT_TRUE(p.shown());
  EXPECT_EQ(p.timeScale(), 0.0f);
}

TEST(ConfirmationPopup, BackKeyWithTheMenuOpenCollapsesItFirst) {
  Play p;
  p.openMenu();
  // One press does one thing: it closes the menu and restarts time at once. The collapse gets 0.6
  // s to finish before the second press, which opens the popup.
  p.m.back();
  EXPECT_FALSE(p.shown());
  EXPECT_FALSE(p.panel().openMenu);
  EXPECT_EQ(p.timeScale(), 1.0f);
  p.m.run(0.6f);
  p.m.back();
  EXPECT_TRUE(p.shown());
  EXPECT_EQ(p.timeScale(), 0.0f);
}

// After each answer: where are we, and how do time, sound and the settings menu stand?
TEST(ConfirmationPopup, AnswersTable) {
  enum Opener { BackKey, HomeButton };
  struct Case {
    const char* name;
    Opener opener;
    bool yes;
    bool music;
    // expected
    const char* scene;
    float timeScale;
    float volume;
    bool musicPlaying;
    bool menuOpen;
  };
  const Case cases[] = {
      {"back key, no", BackKey, false, true, "Play", 1, 1, true, false},
      {"back key, no, music off", BackKey, false, false, "Play", 1, 0, false, false},
      {"back key, yes", BackKey, true, true, "MainMenu", 1, 1, true, false},
      {"back key, yes, music off", BackKey, true, false, "MainMenu", 1, 0, false, false},
      {"home button, no (the menu still holds the sound)", HomeButton, false, true, "Play", 0, 0, false, true},
      {"home button, yes", HomeButton, true, true, "MainMenu", 1, 1, true, false},
      {"home button, yes, music off", HomeButton, true, false, "MainMenu", 1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play p;
    if (!c.music) p.musicOff();
    if (c.opener == BackKey) {
      p.m.back();
    } else {
      p.openMenu();
      p.m.tap("Settings/Menu/Home");
      EXPECT_EQ(p.colorOf("Settings/Black BG").a, 0.0f) << "the popup's dim replaces the menu's";
    }
    ASSERT_TRUE(p.shown());
    EXPECT_EQ(p.colorOf(kPopup).a, 0.5f);
    p.m.tap(c.yes ? kYes : kNo);
    p.m.run(0.6f);
    EXPECT_EQ(p.m.world().activeSceneName(), c.scene);
    EXPECT_FALSE(p.shown());
    EXPECT_FALSE(p.m.active(kCollider));
    EXPECT_EQ(p.timeScale(), c.timeScale);
    EXPECT_EQ(p.volume(), c.volume);
    // Music off keeps the music source paused or silent; on, it is heard again.
    const bool heard = p.music().isPlaying() && p.music().volume > 0;
    EXPECT_EQ(heard, c.musicPlaying);
    EXPECT_EQ(p.panel().openMenu, c.menuOpen);
    if (c.menuOpen) {
      EXPECT_EQ(p.colorOf("Settings/Black BG").a, 0.5f) << "the menu's dim is back";
    }
    EXPECT_TRUE(SettingPanel::canTapSettings(p.m.world()));
  }
}

// The popup and its collider persist across the scene change, so either one left active would lie
// over the main menu and take its taps.
TEST(ConfirmationPopup, YesLeavesNoPopupOrBlockerInTheMainMenu) {
  Play p;
  p.m.back();
  p.m.tap(kYes);
  p.m.run(0.6f);
  ASSERT_EQ(p.m.world().activeSceneName(), "MainMenu");
  EXPECT_FALSE(p.shown());
  EXPECT_FALSE(p.m.active(kCollider));
  // The menu answers: its back key opens the exit popup, and it opens again and again.
  p.m.back();
  EXPECT_TRUE(p.m.active("UI/Exit Popup"));
  EXPECT_FALSE(p.shown());
  EXPECT_EQ(p.m.world().time().timeScale, 1.0f);
}

TEST(ConfirmationPopup, TheBackKeyDuringASceneChangeDoesNothing) {
  Play p;
  p.m.tw.expectLog("NextButtonEventClick: no selected button to switch off");
  p.m.at("Changer").getComponent<NextButtonEventClick>()->nextButtonClickEvent("Play");
  p.m.run(0.3f);
  p.m.back();
  EXPECT_FALSE(p.shown());
  EXPECT_EQ(p.timeScale(), 1.0f);
  // Through the loading screen and into the next scene: the popup never turns up.
  p.m.run(1.0f);
  ASSERT_EQ(p.m.world().activeSceneName(), "Loading");
  p.m.run(4.0f);
  ASSERT_EQ(p.m.world().activeSceneName(), "Play");
  EXPECT_FALSE(p.shown());
  EXPECT_EQ(p.volume(), 1.0f);
  EXPECT_TRUE(p.music().isPlaying());
}

TEST(ConfirmationPopup, TheSettingsButtonDoesNothingWhileItIsShown) {
  Play p;
  p.m.back();
  ASSERT_TRUE(p.shown());
  // The direct call goes past the UI, so the collider can't be what stops it; the tap then tries
  // the ordinary way.
  p.panel().settingsButton();
  p.m.tap("Settings/Menu/Settings");
  p.m.run(1.0f);
  EXPECT_FALSE(p.panel().openMenu);
  EXPECT_TRUE(p.shown());
  // No gives the settings button back.
  p.m.tap(kNo);
  p.openMenu();
  EXPECT_TRUE(p.panel().openMenu);
  // This zero is the settings menu's own pause, as No has already ended the popup's.
  EXPECT_EQ(p.timeScale(), 0.0f);
}

TEST(ConfirmationPopup, TheHomeButtonOnTheLoadingScreenOpensNothing) {
  Play p;
  NextButtonEventClick::nextScene(p.m.world()) = "Play";
  p.m.world().loadScene("Loading");
  p.m.step(2);
  ASSERT_EQ(p.m.world().activeSceneName(), "Loading");
  ASSERT_FALSE(p.m.active("Settings/Confirmation"));
  ConfirmationPopup::instance(p.m.world())->HomeButtonClickEvent();
  p.m.run(4.0f);
  ASSERT_EQ(p.m.world().activeSceneName(), "Play");
  EXPECT_TRUE(p.m.active("Settings/Confirmation"));
  EXPECT_FALSE(p.shown());
  EXPECT_FALSE(p.m.active(kCollider));
  EXPECT_TRUE(SettingPanel::canTapSettings(p.m.world()));
}

TEST(ConfirmationPopup, OnTheLoadingScreenTheMenuHasNoHomeAndTheBackKeyClosesIt) {
  Play p;
  p.openMenu();  // the home button is shown in a play scene
  ASSERT_TRUE(p.m.active("Settings/Menu/Home"));
  p.closeMenu();
  NextButtonEventClick::nextScene(p.m.world()) = "Play";
  p.m.world().loadScene("Loading");
  p.m.step(2);
  ASSERT_EQ(p.m.world().activeSceneName(), "Loading");
  p.openMenu();
  EXPECT_TRUE(p.m.active("Settings/Menu/Music"));
  EXPECT_TRUE(p.m.active("Settings/Menu/Close"));
  EXPECT_FALSE(p.m.active("Settings/Menu/Home")) << "a button that could do nothing here";
  EXPECT_EQ(p.timeScale(), 0.0f);
  p.m.back();
  p.m.run(0.6f);
  EXPECT_FALSE(p.panel().openMenu);
  EXPECT_EQ(p.timeScale(), 1.0f) << "the bar runs on";
  EXPECT_FALSE(p.shown());
  // And the load goes on to its scene, where back asks the home question again.
  p.m.run(4.0f);
  ASSERT_EQ(p.m.world().activeSceneName(), "Play");
  p.m.back();
  EXPECT_TRUE(p.shown());
}

}  // namespace
