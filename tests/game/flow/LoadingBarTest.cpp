// The loading screen: the bar's speed and label, the interstitial on every second visit when
// allowed and online, the fade-and-load started once, and the mend for a target that is no
// scene.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "support/TestWorld.h"
#include "tests/game/flow/FlowScene.h"

namespace {

struct LoadingScene {
  testkit::TestWorld tw;  // 60 frames per second
  LoadingBar* bar = nullptr;
  engine::Image* fill = nullptr;
  engine::Text* label = nullptr;
  ScreenFader* fader = nullptr;
  std::string loaded;  // the last scene built after "Loading"

  /// A fresh run whose previous loading screens number `before`.
  explicit LoadingScene(int before = 0, bool online = true, bool showAd = false, float startFill = 0,
                        bool withFader = true) {
    LoadingBar::addcount(tw.world()) = before;
    GeneralFunctions::showAd(tw.world()) = showAd;
    tw.platform().setOnline(online);
    for (const char* name : {"Road", "MainMenu", "Workshop"}) {
      tw.world().registerScene(name, [this, name](engine::World& w) {
        loaded = name;
        w.createObject("Main Camera");
        return true;
      });
    }
    tw.world().time().timeScale = 0;  // left paused by the scene before
    tw.build(
        [&](engine::World& w) {
          if (withFader) fader = &w.createObject("Fader").addComponent<ScreenFader>();
          engine::Object& ui = w.createObject("UI");
          ui.addComponent<engine::UiCanvas>();
          engine::Object& f = w.createObject("Fill", &ui);
          f.addComponent<engine::UiRect>();
          fill = &f.addComponent<engine::Image>();
          fill->fillMethod = engine::Image::Horizontal;
          fill->fillAmount = startFill;
          engine::Object& l = w.createObject("Label", &ui);
          l.addComponent<engine::UiRect>();
          label = &l.addComponent<engine::Text>();
          bar = &ui.addComponent<LoadingBar>();
          bar->fillBar = fill;
          bar->text = label;
        },
        "Loading");
  }
  engine::World& w() { return tw.world(); }
};

TEST(LoadingBar, RunsTimeAndCountsTheVisitBeforeItsFirstFrame) {
  LoadingScene s(4);
  EXPECT_EQ(s.w().time().timeScale, 1);  // set when it was created
  EXPECT_EQ(LoadingBar::addcount(s.w()), 4);
  s.tw.step(1);
  EXPECT_EQ(LoadingBar::addcount(s.w()), 5);
  EXPECT_TRUE(s.bar->checkState());
}

TEST(LoadingBar, FillsAtPointFourPerSecondShowingTheValueBeforeEachStep) {
  LoadingScene s;
  s.tw.step(1);
  EXPECT_EQ(s.label->text, "Loading: 0%");
  EXPECT_NEAR(s.fill->fillAmount, 0.4f / 60, 1e-6f);
  s.tw.run(1.0f);
  EXPECT_NEAR(s.fill->fillAmount, 0.4f * 61 / 60, 1e-4f);
  EXPECT_EQ(s.label->text, "Loading: 40%");
  // Full after 2.5 s: 150 frames of 1/150 (summed in floats, one more frame may be needed).
  s.tw.step(149 - 61);
  EXPECT_LT(s.fill->fillAmount, 1.0f);
  int more = 0;
  while (s.fill->fillAmount < 1.0f && more < 3) {
    s.tw.step(1);
    ++more;
  }
  EXPECT_LE(more, 2);
  EXPECT_EQ(s.fill->fillAmount, 1.0f);  // never past 1
  const std::string last = s.label->text;
  EXPECT_TRUE(last == "Loading: 99%" || last == "Loading: 100%") << last;
  s.tw.step(5);
  EXPECT_EQ(s.fill->fillAmount, 1.0f);
  EXPECT_EQ(s.label->text, last);  // not rewritten once the bar is full
}

// Halfway values go to the even neighbour; 100 shows only when the last fill rounds to it.
TEST(LoadingBar, ThePercentRoundsHalfwayToEven) {
  struct Case {
    float fill;
    const char* label;
  };
  for (Case c : {Case{0.125f, "Loading: 12%"}, Case{0.375f, "Loading: 38%"}, Case{0.625f, "Loading: 62%"},
                 Case{0.994f, "Loading: 99%"}, Case{0.996f, "Loading: 100%"}, Case{0.0f, "Loading: 0%"}}) {
    LoadingScene s(0, true, false, c.fill);
    s.tw.step(1);
    EXPECT_EQ(s.label->text, c.label) << c.fill;
  }
}

// The label and the interstitial for the first and second visit, online and offline, with the
// leaving scene allowing an ad or not.
TEST(LoadingBar, LabelAndInterstitialByVisitNetworkAndAdFlag) {
  struct Case {
    int visit;
    bool online;
    bool showAd;
    const char* prefix;
    bool asks;
  };
  for (Case c : {Case{1, true, true, "Loading: ", false}, Case{2, true, true, "Loading Ad: ", true},
                 Case{2, false, true, "Loading: ", false}, Case{2, true, false, "Loading: ", false},
                 Case{3, true, true, "Loading: ", false}, Case{4, true, true, "Loading Ad: ", true},
                 Case{1, false, false, "Loading: ", false}}) {
    SCOPED_TRACE(testing::Message() << "visit " << c.visit << (c.online ? " online" : " offline")
                                    << (c.showAd ? " ad allowed" : ""));
    LoadingScene s(c.visit - 1, c.online, c.showAd);
    if (c.asks) s.tw.expectLog("LoadingBar: no advertising manager in this run");
    s.tw.step(1);
    EXPECT_EQ(s.label->text, std::string(c.prefix) + "0%");
    s.tw.run(2.0f);
    EXPECT_EQ(s.label->text.rfind(c.prefix, 0), 0u) << s.label->text;
    EXPECT_EQ(s.bar->adShowedState(), c.asks);
  }
}

// The request comes in the first frame whose starting fill exceeds 0.3, never at exactly 0.3,
// and only once however long the screen stays.
TEST(LoadingBar, TheInterstitialIsAskedForOnceJustPastThirtyPercent) {
  LoadingScene s(1, true, true, 0.3f);
  s.tw.expectLog("LoadingBar: no advertising manager in this run");
  s.tw.step(1);
  EXPECT_EQ(s.label->text, "Loading Ad: 30%");
  EXPECT_FALSE(s.bar->adShowedState());
  s.tw.step(1);
  EXPECT_TRUE(s.bar->adShowedState());
  EXPECT_TRUE(s.tw.log().contains("LoadingBar: no advertising manager in this run"));
  EXPECT_EQ(s.tw.log().count("LoadingBar: no advertising manager in this run"), 1);
  s.tw.run(1.5f);
  EXPECT_EQ(s.tw.log().count("LoadingBar: no advertising manager in this run"), 1);
}

// The routine starts in the first frame that sees a full bar, with the target stored then; it
// covers the screen, waits the fade in real time and loads that target.
TEST(LoadingBar, FadeAndLoadStartsOnceWithTheTargetOfThatFrame) {
  LoadingScene s(0, true, false, 0.99f);
  NextButtonEventClick::nextScene(s.w()) = "Road";
  s.tw.step(2);  // 0.99 -> 0.9967 -> 1
  ASSERT_EQ(s.fill->fillAmount, 1.0f);
  EXPECT_EQ(s.fader->fadingDirection(), -1);
  EXPECT_EQ(s.w().routineCount(), 0u);
  s.tw.step(1);  // sees the full bar
  EXPECT_FALSE(s.bar->checkState());
  EXPECT_EQ(s.fader->fadingDirection(), 1);
  EXPECT_EQ(s.w().routineCount(), 1u);
  NextButtonEventClick::nextScene(s.w()) = "Workshop";  // too late to change the target
  s.tw.step(20);
  EXPECT_EQ(s.w().routineCount(), 1u);
  s.w().time().timeScale = 0;  // real seconds: a pause does not hold the load
  s.tw.step(47 - 20);
  EXPECT_EQ(s.loaded, "");
  s.tw.step(1);
  EXPECT_EQ(s.loaded, "Road");
  EXPECT_EQ(s.w().activeSceneName(), "Road");
}

// The mend: an empty or unknown target would leave the faded-out screen black for good; the
// game goes to the main menu instead and says why.
TEST(LoadingBar, AnEmptyOrUnknownTargetEndsInTheMainMenu) {
  for (const char* target : {"", "NoSuchScene"}) {
    SCOPED_TRACE(target);
    LoadingScene s(0, true, false, 1.0f);
    s.tw.expectLog("to load, going to MainMenu");
    NextButtonEventClick::nextScene(s.w()) = target;
    s.tw.run(1.0f);
    EXPECT_EQ(s.w().activeSceneName(), "MainMenu");
    EXPECT_TRUE(s.tw.log().contains("LoadingBar: no scene named \"" + std::string(target) +
                                    "\" to load, going to MainMenu"));
  }
}

// The mend: without a fader the cover is skipped with an error and the wait is 0.8 s.
TEST(LoadingBar, WithoutAFaderItWaitsTheDefaultAndStillLoads) {
  LoadingScene s(0, true, false, 1.0f, false);
  s.tw.expectLog("LoadingBar: no ScreenFader in the scene, waiting 0.8 s");
  NextButtonEventClick::nextScene(s.w()) = "Road";
  s.tw.step(1);
  EXPECT_TRUE(s.tw.log().contains("LoadingBar: no ScreenFader in the scene, waiting 0.8 s"));
  s.tw.step(47);
  EXPECT_EQ(s.loaded, "");
  s.tw.step(1);
  EXPECT_EQ(s.loaded, "Road");
}

TEST(LoadingBar, WithoutItsBarItSaysSoOnceAndLoadsTheTarget) {
  LoadingScene s;
  s.tw.expectLog("LoadingBar: no fillBar, loading at once");
  s.bar->fillBar = nullptr;
  NextButtonEventClick::nextScene(s.w()) = "Road";
  s.tw.run(1.0f);
  EXPECT_EQ(s.loaded, "Road");
  EXPECT_EQ(s.tw.log().count("LoadingBar: no fillBar, loading at once"), 1);
}

}  // namespace
