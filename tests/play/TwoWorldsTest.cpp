// Two runs of the game side by side in one process, frame for frame: each world has its own
// chosen car, scene flow, menu, music setting and ads, and nothing one run does reaches the other.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adsdk/TestNetwork.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/flow/LoadingBar.h"
#include "game/flow/NextButtonEventClick.h"
#include "game/flow/SettingPanel.h"
#include "game/road/LevelSelection.h"
#include "game/road/RoadScene.h"
#include "game/workshop/WorkShop.h"
#include "support/TestWorld.h"
#include "support/GameLogs.h"

namespace {

struct GameRun {
  explicit GameRun(std::map<std::string, int> prefs) {
    tw.allowLog(testkit::kCanvasStrokeWarning);
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    for (const auto& [k, v] : prefs) tw.world().prefs().setInt(k, v);
    tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
  }
  engine::World& world() { return tw.world(); }
  testkit::TestWorld tw;
};

/// Steps both worlds in turn, one frame each.
void stepBoth(GameRun& a, GameRun& b, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    a.tw.step();
    b.tw.step();
  }
}

TEST(TwoWorlds, EachRunKeepsItsOwnCarScenesMusicAndAds) {
  // A: a returning player in the main menu, the ads started; then the road with car 2.
  // B: a first run straight into the workshop with car 1, and no ads at all.
  GameRun a({{"FirstTimeGamePlay", 1}, {"ConsentSet", 1}});
  GameRun b({});
  ASSERT_TRUE(a.world().loadSceneNow("MainMenu"));
  LevelSelection::selectedCar(b.world()) = 1;
  ASSERT_TRUE(b.world().loadSceneNow("Workshop"));
  stepBoth(a, b, 1.0f);
  ASSERT_TRUE(MobAdsNetwork::initialized(a.world()));
  EXPECT_FALSE(MobAdsNetwork::initialized(b.world()));
  EXPECT_EQ(MobAdsNetwork::instance(b.world()).get(), nullptr);

  LevelSelection::selectedCar(a.world()) = 2;
  a.world().loadScene("Road");
  stepBoth(a, b, 0.5f);
  ASSERT_EQ(a.world().activeSceneName(), "Road");
  ASSERT_EQ(b.world().activeSceneName(), "Workshop");
  auto* road = a.world().findComponent<RoadScene>();
  auto* shop = b.world().findComponent<WorkShop>();
  ASSERT_NE(road, nullptr);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(road->chosenCar(), 2);
  EXPECT_EQ(shop->selectedCarIndex(), 1);
  EXPECT_EQ(LevelSelection::selectedCar(b.world()), 1);

  // Each world's menu is its own, and so is the music setting.
  SettingPanel* panelA = SettingPanel::instance(a.world()).get();
  SettingPanel* panelB = SettingPanel::instance(b.world()).get();
  ASSERT_NE(panelA, nullptr);
  ASSERT_NE(panelB, nullptr);
  EXPECT_EQ(panelA->object().world(), &a.world());
  EXPECT_EQ(panelB->object().world(), &b.world());
  SettingPanel::playMusic(b.world()) = false;
  EXPECT_TRUE(SettingPanel::playMusic(a.world()));

  // The scene flow of one run leaves the other's alone.
  NextButtonEventClick::nextScene(a.world()) = "Workshop";
  EXPECT_TRUE(NextButtonEventClick::nextScene(b.world()).empty());
  EXPECT_EQ(LoadingBar::addcount(b.world()), 0);

  // Ads: only A's network was asked, only A shows a banner, and B's network knows nothing.
  const adsdk::TestNetwork& netA = adsdk::TestNetwork::of(a.world());
  const adsdk::TestNetwork& netB = adsdk::TestNetwork::of(b.world());
  EXPECT_NE(&netA, &netB);
  EXPECT_GE(netA.requests().size(), 3u);
  EXPECT_TRUE(netA.consent());
  EXPECT_TRUE(netB.requests().empty());
  EXPECT_EQ(netB.initializeCalls(), 0);
  EXPECT_FALSE(netB.consent());
  EXPECT_EQ(MobAdsNetwork::bannerView(b.world()), nullptr);
  EXPECT_NE(MobAdsNetwork::bannerView(a.world()), nullptr);
}

TEST(TwoWorlds, ANewWorldStartsCleanAfterAnother) {
  {
    GameRun first({{"FirstTimeGamePlay", 1}, {"ConsentSet", 1}});
    ASSERT_TRUE(first.world().loadSceneNow("MainMenu"));
    first.tw.run(1.0f);
    LevelSelection::selectedCar(first.world()) = 3;
    SettingPanel::playMusic(first.world()) = false;
    ASSERT_TRUE(MobAdsNetwork::initialized(first.world()));
  }
  GameRun next({});
  EXPECT_EQ(LevelSelection::selectedCar(next.world()), 0);
  EXPECT_TRUE(SettingPanel::playMusic(next.world()));
  EXPECT_FALSE(MobAdsNetwork::initialized(next.world()));
  EXPECT_EQ(MobAdsNetwork::instance(next.world()).get(), nullptr);
  EXPECT_TRUE(adsdk::TestNetwork::of(next.world()).requests().empty());
}

}  // namespace
