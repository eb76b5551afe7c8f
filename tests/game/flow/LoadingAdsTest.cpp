// The loading screen with the advertising manager started over the test network: each screen
// asks for a new banner, the second one shows the loaded interstitial (which holds the bar while
// it is up), and the banner is hidden before the next scene.
#include <gtest/gtest.h>

#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/TestNetwork.h"
#include "game/ads/MobAdsNetwork.h"
#include "support/TestWorld.h"
#include "tests/game/flow/FlowScene.h"

namespace {

struct AdsRun {
  testkit::TestWorld tw;
  adsdk::TestNetwork& net = adsdk::TestNetwork::of(tw.world());
  engine::Image* fill = nullptr;
  std::string loaded;

  AdsRun() {
    net.latency = 0.1;
    tw.world().registerScene("Loading", [this](engine::World& w) {
      w.createObject("Fader").addComponent<ScreenFader>();
      engine::Object& ui = w.createObject("UI");
      ui.addComponent<engine::UiCanvas>();
      engine::Object& f = w.createObject("Fill", &ui);
      f.addComponent<engine::UiRect>();
      fill = &f.addComponent<engine::Image>();
      fill->fillAmount = 0;
      ui.addComponent<LoadingBar>().fillBar = fill;
      return true;
    });
    tw.world().registerScene("Road", [this](engine::World& w) {
      loaded = "Road";
      w.createObject("Main Camera");
      return true;
    });
    // The run's first scene holds the manager, which lives on; it starts the SDK.
    tw.build([](engine::World& w) {
      auto& m = w.createObject("Ads").addComponent<MobAdsNetwork>();
      m.InterstitialIds = {"unit/i0"};
      m.PackageName = "com.example.carwash";
    }, "Menu");
    tw.step(1);
    MobAdsNetwork::instance(tw.world())->InitializeAds();
    tw.run(0.5f);
  }

  /// A loading screen towards "Road" after `before` earlier ones.
  void enterLoading(int before, bool showAd) {
    LoadingBar::addcount(tw.world()) = before;
    GeneralFunctions::showAd(tw.world()) = showAd;
    NextButtonEventClick::nextScene(tw.world()) = "Road";
    loaded.clear();
    ASSERT_TRUE(tw.world().loadSceneNow("Loading"));
  }
  int banners() const { return net.requestCount(adsdk::AdFormat::Banner); }
};

TEST(LoadingAds, EachScreenReloadsTheBannerAndHidesItBeforeTheNextScene) {
  AdsRun r;
  ASSERT_TRUE(MobAdsNetwork::initialized(r.tw.world()));
  const int before = r.banners();
  r.enterLoading(0, true);
  r.tw.step(1);
  EXPECT_EQ(r.banners(), before + 1);
  r.tw.run(0.5f);
  ASSERT_TRUE(MobAdsNetwork::bannerView(r.tw.world()));
  EXPECT_EQ(r.net.bannersOnScreen().size(), 1u);
  // First screen of the run: no interstitial, even with the ad flag set.
  for (int i = 0; i < 300 && r.loaded.empty(); ++i) {
    r.tw.step(1);
    EXPECT_FALSE(r.net.fullScreenShowing());
  }
  EXPECT_EQ(r.loaded, "Road");
  EXPECT_TRUE(r.net.bannersOnScreen().empty()) << "hidden before the next scene";
}

TEST(LoadingAds, TheSecondScreenShowsTheInterstitialAndWaitsForIt) {
  AdsRun r;
  ASSERT_TRUE(MobAdsNetwork::interstitial(r.tw.world()) && MobAdsNetwork::interstitial(r.tw.world())->isLoaded());
  r.enterLoading(1, true);
  int frames = 0;
  while (!r.net.fullScreenShowing() && frames < 120) {
    r.tw.step(1);
    ++frames;
  }
  ASSERT_TRUE(r.net.fullScreenShowing());
  // Asked for in the first frame whose starting fill is past 0.3 (0.3 at frame 45, 0.4/60 a frame).
  EXPECT_GE(frames, 46);
  EXPECT_LE(frames, 48);
  // While the ad is up the game is paused (from the frame its opening arrives): the bar holds.
  r.tw.step(1);
  const float held = r.fill->fillAmount;
  r.tw.run(1.0f);
  EXPECT_EQ(r.fill->fillAmount, held);
  EXPECT_TRUE(r.loaded.empty());
  // Closed, the bar goes on and the target loads.
  for (int i = 0; i < 600 && !r.net.closeAvailable(); ++i) r.tw.step();
  ASSERT_TRUE(r.net.closeAvailable());
  engine::Rect c = adsdk::TestNetwork::closeRect({1280, 720});
  r.tw.mouseDown(c.x + c.w / 2, 720 - (c.y + c.h / 2));
  r.tw.mouseUp(c.x + c.w / 2, 720 - (c.y + c.h / 2));
  for (int i = 0; i < 400 && r.loaded.empty(); ++i) r.tw.step(1);
  EXPECT_EQ(r.loaded, "Road");
  EXPECT_FALSE(r.net.fullScreenShowing());
}

TEST(LoadingAds, OfflineTheSecondScreenAsksForNothing) {
  AdsRun r;
  r.tw.platform().setOnline(false);
  r.enterLoading(1, true);
  for (int i = 0; i < 300 && r.loaded.empty(); ++i) {
    r.tw.step(1);
    EXPECT_FALSE(r.net.fullScreenShowing());
  }
  EXPECT_EQ(r.loaded, "Road");
}

}  // namespace
