// The ad test panel's counters and labels, and a rewarded ad that ends after the panel's scene
// has gone.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsCallingScript.h"

namespace {

/// Counts the runs of its action and outlives nothing: it goes with its scene.
class ActionProbe : public engine::Behaviour {
 public:
  static inline int runs = 0;
  void act() { ++runs; }
};

class PanelTest : public AdsTest {
 protected:
  /// The manager (kept across loads) and a panel with its two labels.
  AdsCallingScript& panel() {
    tw.build(
        [](engine::World& w) {
          auto& ads = w.createObject("Ads").addComponent<MobAdsNetwork>();
          ads.InterstitialIds = {"unit/i0"};
          ads.PackageName = "com.example.carwash";
          engine::Object& p = w.createObject("Panel");
          auto& script = p.addComponent<AdsCallingScript>();
          auto& s = w.createObject("Rewards", &p).addComponent<engine::Text>();
          auto& f = w.createObject("Failures", &p).addComponent<engine::Text>();
          s.text = f.text = "-";
          script.successCount = &s;
          script.failCOunt = &f;
        },
        "Panel");
    tw.step();
    return *tw.world().find("Panel")->getComponent<AdsCallingScript>();
  }
  std::string label(const char* name) { return tw.world().find(name)->getComponent<engine::Text>()->text; }
  /// Shows the rewarded ad and ends it: watched to the reward or closed early.
  void watch(AdsCallingScript& p, bool toTheEnd) {
    p.ShowRewardedAd();
    settle(0.1f);
    ASSERT_TRUE(net.fullScreenShowing());
    if (toTheEnd) {
      while (!net.rewardEarned()) tw.step();
    }
    closeAd();
    settle();
  }
};

}  // namespace

TEST_F(PanelTest, CountersFollowHowRewardedAdsEnd) {
  net.rewardedLength = 1.5;
  AdsCallingScript& p = panel();
  EXPECT_EQ(label("Rewards"), "-");  // the scene's text until the first result

  // Before start-up: the interstitial and banner buttons do nothing, the rewarded one fails.
  p.ShowIntersitial();
  p.ShowBanner();
  p.HideBanner();
  p.ShowRewardedAd();
  settle();
  EXPECT_TRUE(net.requests().empty());
  EXPECT_FALSE(net.fullScreenShowing());
  EXPECT_EQ(p.fails, 1);
  EXPECT_EQ(label("Failures"), "1");
  EXPECT_EQ(label("Rewards"), "-");

  // Started: the labels read 0 while the counters keep their values.
  p.InitializeAds();
  EXPECT_EQ(label("Rewards"), "0");
  EXPECT_EQ(label("Failures"), "0");
  EXPECT_EQ(p.fails, 1);
  while (!MobAdsNetwork::initialized(tw.world())) tw.step();
  p.ShowRewardedAd();  // still loading
  EXPECT_EQ(p.fails, 2);
  EXPECT_EQ(label("Failures"), "2");
  settle();

  watch(p, true);
  EXPECT_EQ(p.success, 1);
  EXPECT_EQ(p.fails, 2);
  watch(p, false);  // closed before the reward: nothing
  EXPECT_EQ(p.success, 1);
  EXPECT_EQ(p.fails, 2);
  watch(p, true);
  EXPECT_EQ(label("Rewards"), "2");

  p.InitializeAds();  // already started: labels back to 0, counters unchanged
  EXPECT_EQ(label("Rewards"), "0");
  EXPECT_EQ(label("Failures"), "0");
  watch(p, true);
  EXPECT_EQ(p.success, 3);
  EXPECT_EQ(label("Rewards"), "3");
  EXPECT_EQ(label("Failures"), "0");
}

TEST_F(PanelTest, ARewardArrivingAfterItsSceneHasGoneTouchesNothingOfIt) {
  net.rewardedLength = 1;
  ActionProbe::runs = 0;
  MobAdsNetwork& m = started({"unit/i0"});
  tw.build([](engine::World& w) { w.createObject("Caller").addComponent<ActionProbe>(); }, "Caller");
  ActionProbe* probe = tw.world().find("Caller")->getComponent<ActionProbe>();
  m.ShowRewardedAd(AdAction(probe, &ActionProbe::act), AdAction(probe, &ActionProbe::act));
  settle(0.1f);
  ASSERT_TRUE(net.fullScreenShowing());
  // The caller's scene goes while the ad is on screen; the reward and the close come later.
  tw.build([](engine::World& w) { w.createObject("Elsewhere"); }, "Elsewhere");
  EXPECT_FALSE(tw.world().find("Caller"));
  while (!net.rewardEarned()) tw.step();
  settle(0.1f);
  closeAd();
  settle();
  EXPECT_EQ(ActionProbe::runs, 0);
  EXPECT_FALSE(m.successAction);
  EXPECT_FALSE(m.failAction);
  EXPECT_EQ(tw.log().count("RewardedAdClosed event received"), 1);
  EXPECT_TRUE(MobAdsNetwork::rewardedAd(tw.world())->isLoaded() || MobAdsNetwork::rewardedAd(tw.world())->isLoading());

  // The same for a failure: an action whose owner has gone is skipped.
  tw.build([](engine::World& w) { w.createObject("Caller").addComponent<ActionProbe>(); }, "Caller2");
  probe = tw.world().find("Caller")->getComponent<ActionProbe>();
  std::string error;
  ASSERT_TRUE(net.addFailure("rewarded-show:1", error));
  m.ShowRewardedAd(AdAction(probe, &ActionProbe::act), AdAction(probe, &ActionProbe::act));
  tw.build([](engine::World& w) { w.createObject("Elsewhere"); }, "Elsewhere2");
  settle();
  EXPECT_EQ(ActionProbe::runs, 0);
  EXPECT_EQ(tw.log().count("RewardedAdFailedToShow event received with message: "
                           "The ad could not be shown (failure injected by the test network)"),
            1);
  // An action that was never given is skipped too.
  m.ShowRewardedAd(nullptr, nullptr);
  settle();
}
