// Pause and silence when their holders overlap: the settings menu, the home question, a
// full-screen ad and a scene change, each starting and ending in the middle of another. While
// an ad is on screen game time never moves and nothing is heard, whatever the others do; once
// the last holder lets go the game runs and sounds as the music setting says. And the music
// button is heard whoever paused the track before.
#include <gtest/gtest.h>

#include "PlayScene.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/TestNetwork.h"
#include "engine/audio/PauseArbiter.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/menus/ConfirmationPopup.h"

namespace {

using namespace menutest::play;

struct Holders : Play {
  adsdk::TestNetwork& net() { return m.network(); }
  std::vector<std::string> holders() { return engine::PauseArbiter::of(m.world()).holders(); }
  bool heard() { return volume() > 0 && music().isPlaying() && music().volume > 0; }

  /// An interstitial over whatever is on screen (the game's own input cannot reach it).
  void showAd() {
    MobAdsNetwork* ads = MobAdsNetwork::instance(m.world()).get();
    ASSERT_NE(ads, nullptr);
    for (int i = 0; i < 120 && !MobAdsNetwork::interstitial(m.world())->isLoaded(); ++i) m.step();
    ads->ShowInterstitial();
    m.step(2);
    ASSERT_TRUE(net().fullScreenShowing());
    adTime_ = m.world().time().timePrecise();
  }
  /// Waits for the close control and presses it. Game time has not moved since the ad opened.
  void closeAd() {
    for (int i = 0; i < 600 && !net().closeAvailable(); ++i) {
      m.step();
      ASSERT_EQ(timeScale(), 0.0f);
      ASSERT_EQ(volume(), 0.0f);
    }
    EXPECT_EQ(m.world().time().timePrecise(), adTime_) << "game time moved under the ad";
    const engine::Rect c = adsdk::TestNetwork::closeRect({1280, 720});
    m.tw.mouseDown(c.x + c.w / 2, 720 - (c.y + c.h / 2));
    m.tw.mouseUp(c.x + c.w / 2, 720 - (c.y + c.h / 2));
    m.step(2);
    ASSERT_FALSE(net().fullScreenShowing());
  }
  double adTime_ = 0;
};

TEST(PauseHolders, AnAdClosingWhileTheMenuIsOpenLeavesTheMenusPause) {
  Holders h;
  h.openMenu();
  h.showAd();
  h.closeAd();
  EXPECT_EQ(h.timeScale(), 0.0f);
  EXPECT_EQ(h.volume(), 0.0f);
  EXPECT_EQ(h.holders(), std::vector<std::string>{"settings menu"});
  h.closeMenu();
  EXPECT_EQ(h.timeScale(), 1.0f);
  EXPECT_TRUE(h.heard());
  EXPECT_TRUE(h.holders().empty());
}

TEST(PauseHolders, TheMenuClosingWhileAnAdIsUpLeavesTheAdsPause) {
  Holders h;
  h.openMenu();
  h.showAd();
  h.panel().CrossButton();
  EXPECT_EQ(h.timeScale(), 0.0f) << "the ad still covers the game";
  EXPECT_EQ(h.volume(), 0.0f);
  h.m.run(0.6f);
  EXPECT_FALSE(h.panel().openMenu);
  h.closeAd();
  EXPECT_EQ(h.timeScale(), 1.0f);
  EXPECT_TRUE(h.heard());
}

TEST(PauseHolders, ASceneChangeUnderAnAdWaitsForItToClose) {
  Holders h;
  h.m.tw.expectLog("NextButtonEventClick: no selected button to switch off");
  h.showAd();
  h.m.at("Changer").getComponent<NextButtonEventClick>()->nextButtonClickEvent("Play");
  EXPECT_EQ(h.timeScale(), 0.0f) << "a scene change does not run the game under an ad";
  h.m.run(1.0f);  // the fade counts real time: the change goes on to the loading screen
  ASSERT_EQ(h.m.world().activeSceneName(), "Loading");
  h.closeAd();
  EXPECT_EQ(h.timeScale(), 1.0f);
  h.m.run(4.0f);
  EXPECT_EQ(h.m.world().activeSceneName(), "Play");
  EXPECT_EQ(h.timeScale(), 1.0f);
  EXPECT_TRUE(h.heard());
  EXPECT_TRUE(h.holders().empty());
}

TEST(PauseHolders, TheHomeQuestionOverAnAdAndAnAdOverTheQuestion) {
  for (bool questionFirst : {true, false}) {
    SCOPED_TRACE(questionFirst ? "question, then ad" : "ad, then question");
    Holders h;
    if (questionFirst) {
      h.m.back();
      ASSERT_TRUE(h.shown());
      h.showAd();
    } else {
      h.showAd();
      ConfirmationPopup::instance(h.m.world())->HomeButtonClickEvent();
      ASSERT_TRUE(h.shown());
    }
    // Answered under the ad (the ad has the input; the answer comes from code): no resumes.
    ConfirmationPopup::instance(h.m.world())->NoButton();
    EXPECT_FALSE(h.shown());
    EXPECT_EQ(h.timeScale(), 0.0f);
    EXPECT_EQ(h.volume(), 0.0f);
    h.closeAd();
    EXPECT_EQ(h.timeScale(), 1.0f);
    EXPECT_TRUE(h.heard());
    EXPECT_TRUE(h.holders().empty());
  }
}

// The music turned off, the home question answered no (which leaves the track paused), the
// music turned on again: the track is heard, here and in every scene after.
TEST(PauseHolders, MusicOnAfterTheHomeQuestionIsHeardForTheRestOfTheRun) {
  Holders h;
  h.musicOff();
  h.m.back();
  ASSERT_TRUE(h.shown());
  h.m.tap(kNo);
  h.m.run(0.6f);
  EXPECT_FALSE(h.heard());
  h.openMenu();
  h.m.tap("Settings/Menu/Music");
  EXPECT_TRUE(SettingPanel::playMusic(h.m.world()));
  EXPECT_TRUE(h.heard()) << "heard at once, in the open menu";
  h.closeMenu();
  EXPECT_TRUE(h.heard());
  h.m.at("Changer").getComponent<NextButtonEventClick>()->nextButtonClickEvent("Play");
  h.m.run(1.0f);
  ASSERT_EQ(h.m.world().activeSceneName(), "Loading");
  EXPECT_TRUE(h.heard());
  h.m.run(4.0f);
  ASSERT_EQ(h.m.world().activeSceneName(), "Play");
  EXPECT_TRUE(h.heard());
}

}  // namespace
