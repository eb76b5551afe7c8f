// The advertising manager over the test network: consent and requests, start-up, the banner,
// the interstitial rotation, the rewarded life cycle, log lines, duplicates, and the mends
// (empty unit list, retry back-off, stale senders, scene-owned actions, failed start-up, a
// banner hidden while it loads, the encoded store link, the pause while an ad is up).
#include <gtest/gtest.h>

#include "engine/platform/LinksOut.h"

#include "AdsFixture.h"
#include "adsdk/BannerView.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/PauseArbiter.h"

using adsdk::AdFormat;

namespace {

// What is stored under "ConsentSet" and what must follow from it: the flag passed to the network,
// and whether requests carry the "npa" extra. An absent answer counts as a refusal.
struct ConsentCase {
  const char* name;
  int stored;  // -1: absent
  bool flag;
  bool npa;
};

}  // namespace

TEST_F(AdsTest, ConsentSetsTheMediationFlagAndTheNpaExtraOfEveryRequest) {
  const ConsentCase cases[] = {{"absent", -1, false, true}, {"declined", 0, false, true}, {"given", 1, true, false}};
  for (const ConsentCase& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TestWorld local;
    // A world of its own for each case, so no stored answer or request carries over from the one
    // before. This name hides the fixture's member, so the checks below read the local network.
    adsdk::TestNetwork& net = adsdk::TestNetwork::of(local.world());
    net.latency = 0.1;
    // Stored before start-up, because the network's flag is set just once, during start-up.
    if (c.stored >= 0) local.world().prefs().setInt("ConsentSet", c.stored);
    local.build([](engine::World& w) {
      auto& m = w.createObject("Ads").addComponent<MobAdsNetwork>();
      m.InterstitialIds = {"unit/i0"};
      m.PackageName = "com.example.carwash";
    });
    local.step();
    MobAdsNetwork::instance(local.world())->InitializeAds();
    local.run(0.5f);
    EXPECT_EQ(net.consent(), c.flag);
    EXPECT_EQ(net.consentCalls(), 1);
    ASSERT_EQ(net.requests().size(), 3u);  // interstitial, banner, rewarded
    for (auto& r : net.requests()) {
      EXPECT_EQ(r.request.keywords, std::vector<std::string>{"game"});
      EXPECT_EQ(r.request.extras.count("npa"), c.npa ? 1u : 0u);
      if (c.npa) {
        EXPECT_EQ(r.request.extras.at("npa"), "1");
      }
      // The extras hold "npa" or nothing at all, so an additional extra would fail here too.
      EXPECT_EQ(r.request.extras.size(), c.npa ? 1u : 0u);
      EXPECT_TRUE(r.request.childDirected);
    }
  }
}

// The stored answer is used at two moments: the network's flag is set once at start-up, while the
// "npa" extra is decided anew for each request. A later change therefore reaches the next request
// but not the flag.
TEST_F(AdsTest, ConsentStoredAfterStartUpChangesLaterRequestsOnly) {
  MobAdsNetwork& m = started();
  ASSERT_FALSE(net.consent());
  tw.world().prefs().setInt("ConsentSet", 1);
  m.loadBanner();
  m.InitializeAds();  // already started: no second flag, no loads
  settle();
  EXPECT_EQ(net.consentCalls(), 1);
  EXPECT_FALSE(net.consent());
  EXPECT_EQ(net.initializeCalls(), 1);
  // Three requests from start-up and the banner reload. Index 2 is the last one made before
  // consent was stored, index 3 the first one after it.
  ASSERT_EQ(net.requests().size(), 4u);
  EXPECT_EQ(net.requests()[2].request.extras.count("npa"), 1u);
  EXPECT_EQ(net.requests()[3].format, AdFormat::Banner);
  EXPECT_EQ(net.requests()[3].request.extras.count("npa"), 0u);
}

TEST_F(AdsTest, StartUpLoadsEachFormatOnceAndSetsTheFlags) {
  MobAdsNetwork& m = make();
  EXPECT_EQ(m.interstitialCounter, -1);
  m.InitializeAds();
  EXPECT_FALSE(MobAdsNetwork::initialized(tw.world()));  // the SDK answers in a later frame
  EXPECT_TRUE(net.requests().empty());
  settle();
  EXPECT_TRUE(MobAdsNetwork::initialized(tw.world()));
  // The counter starts at -1, so the first step of the rotation lands on 0 and start-up requests
  // the first unit rather than the second.
  EXPECT_EQ(m.interstitialCounter, 0);
  EXPECT_TRUE(net.pauseAppOnBackground());
  EXPECT_EQ(units(AdFormat::Interstitial), std::vector<std::string>{"unit/i0"});
  EXPECT_EQ(units(AdFormat::Banner), std::vector<std::string>{"test-unit/banner"});
  EXPECT_EQ(units(AdFormat::Rewarded), std::vector<std::string>{"test-unit/rewarded"});
  EXPECT_TRUE(MobAdsNetwork::interstitial(tw.world())->isLoaded());
  EXPECT_TRUE(MobAdsNetwork::rewardedAd(tw.world())->isLoaded());
  ASSERT_EQ(net.bannersOnScreen().size(), 1u);
  EXPECT_EQ(MobAdsNetwork::bannerView(tw.world())->position(), adsdk::BannerPosition::Top);
  EXPECT_EQ(MobAdsNetwork::bannerView(tw.world())->size(), adsdk::BannerSize::Smart);
}

TEST_F(AdsTest, FormatsSwitchedOffInTheSceneDoNotLoad) {
  tw.build([](engine::World& w) {
    auto& m = w.createObject("Ads").addComponent<MobAdsNetwork>();
    m.InterstitialIds = {"unit/i0"};
    m.PackageName = "com.example.carwash";
    m.bannerUsed = false;
    m.rewardedAdUsed = false;
  });
  tw.step();
  MobAdsNetwork::instance(tw.world())->InitializeAds();
  settle();
  EXPECT_EQ(units(AdFormat::Interstitial).size(), 1u);
  EXPECT_EQ(net.requestCount(AdFormat::Banner), 0);
  EXPECT_EQ(net.requestCount(AdFormat::Rewarded), 0);
  int fails = 0;
  // With the format switched off there is no rewarded ad to show, so the fail action runs inside
  // the call itself; no frame is stepped before the check.
  MobAdsNetwork::instance(tw.world())->ShowRewardedAd(AdAction([] {}), AdAction([&] { ++fails; }));
  EXPECT_EQ(fails, 1);
}

TEST_F(AdsTest, AStartUpAskedForAgainWhileOnItsWayRequestsEachAdOnce) {
  MobAdsNetwork& m = make();
  m.InitializeAds();
  // Three frames are about 0.05 s, less than the fixture's latency of 0.1 s, so the second call
  // comes while the first start-up is still waiting for its answer.
  tw.step(3);
  m.InitializeAds();  // the consent panel and the main menu both ask at a launch
  settle();
  EXPECT_EQ(net.initializeCalls(), 1);
  EXPECT_EQ(net.consentCalls(), 1);
  EXPECT_EQ(units(AdFormat::Interstitial), std::vector<std::string>{"unit/i0"});
  EXPECT_EQ(net.requestCount(AdFormat::Banner), 1);
  EXPECT_EQ(net.requestCount(AdFormat::Rewarded), 1);
  // Requests alone would not show an ad object that was made twice and left behind, so the living
  // ones are counted as well.
  EXPECT_EQ(net.liveAds(AdFormat::Banner), 1);
  EXPECT_EQ(net.liveAds(AdFormat::Interstitial), 1);
  EXPECT_EQ(net.liveAds(AdFormat::Rewarded), 1);
  EXPECT_EQ(m.interstitialCounter, 0);
  EXPECT_TRUE(MobAdsNetwork::initialized(tw.world()));
}

TEST_F(AdsTest, ShowOperationsBeforeStartUpDoNothing) {
  MobAdsNetwork& m = make();
  // Creating the manager logs its package name, which has to go before the log can be expected to
  // stay empty.
  tw.log().clear();
  m.showBanner();
  m.HideBanner();
  m.ShowInterstitial();
  settle();
  EXPECT_TRUE(net.requests().empty());
  EXPECT_TRUE(net.bannersOnScreen().empty());
  EXPECT_FALSE(net.fullScreenShowing());
  EXPECT_TRUE(tw.log().lines().empty());
}

TEST_F(AdsTest, ThreeUnitsRotateOnCloseAndOnFailure) {
  MobAdsNetwork& m = started();
  ASSERT_EQ(units(AdFormat::Interstitial), std::vector<std::string>{"unit/i0"});
  // Armed before the close below, since closing unit 0 requests unit 1 straight away. It is used
  // up by one load, so a later load of unit/i1 works.
  net.addFailure({adsdk::FailureTarget::Load, false, AdFormat::Interstitial, "unit/i1", 1});

  m.ShowInterstitial();  // i0
  closeAd();             // close of 0 loads 1, which fails and moves on to 2
  // closeAd steps only 0.05 s after the press, less than the 0.1 s latency, so the failure of unit
  // 1 has not arrived and the counter has not moved on yet.
  EXPECT_EQ(m.interstitialCounter, 1);
  // The failure takes 0.1 s, the wait 1 s and the next load 0.1 s: about 1.2 s, so unit 2 has
  // loaded by the end.
  settle(1.5f);  // the retry waits a second
  EXPECT_EQ(units(AdFormat::Interstitial), (std::vector<std::string>{"unit/i0", "unit/i1", "unit/i2"}));
  EXPECT_EQ(m.interstitialCounter, 2);
  ASSERT_TRUE(MobAdsNetwork::interstitial(tw.world())->isLoaded());

  m.ShowInterstitial();  // i2
  closeAd();             // close of 2 loads 0
  // The rotation wraps: after 2, the last of three units, comes 0.
  EXPECT_EQ(m.interstitialCounter, 0);
  EXPECT_EQ(units(AdFormat::Interstitial).back(), "unit/i0");

  settle();
  m.LoadInterstitial(5);  // out of range: the next in rotation instead
  EXPECT_EQ(m.interstitialCounter, 1);
  EXPECT_EQ(units(AdFormat::Interstitial).back(), "unit/i1");
  // An index in range is a one-time choice that leaves the rotation alone: unit 2 is requested
  // while the counter stays at 1, so the next step would go to 2 again.
  m.LoadInterstitial(2);  // in range: that one, the counter stays
  EXPECT_EQ(m.interstitialCounter, 1);
  EXPECT_EQ(units(AdFormat::Interstitial).back(), "unit/i2");
  // Each load replaces the interstitial before it, even one still loading, so only the newest
  // remains.
  EXPECT_EQ(net.liveAds(AdFormat::Interstitial), 1);
}

TEST_F(AdsTest, ShowInterstitialWhileLoadingDoesNothing) {
  // A long latency keeps the interstitial loading through the call and the five frames after it.
  net.latency = 1.0;
  MobAdsNetwork& m = make();
  m.InitializeAds();
  while (!MobAdsNetwork::initialized(tw.world())) tw.step();
  tw.log().clear();
  // Unlike the rewarded ad, an interstitial that is not ready has no fail action and logs nothing;
  // the call has no effect.
  m.ShowInterstitial();
  tw.step(5);
  EXPECT_FALSE(net.fullScreenShowing());
  EXPECT_TRUE(tw.log().lines().empty());
}

TEST_F(AdsTest, RewardedBeforeStartUpRunsFailOnceAndLogsNothing) {
  MobAdsNetwork& m = make();
  tw.log().clear();
  int success = 0, fails = 0;
  m.ShowRewardedAd(AdAction([&] { ++success; }), AdAction([&] { ++fails; }));
  settle();
  EXPECT_EQ(success, 0);
  EXPECT_EQ(fails, 1);
  EXPECT_TRUE(tw.log().lines().empty());
  // The manager lets go of both actions once one has run, so no later event can run them again or
  // keep their captures alive.
  EXPECT_FALSE(m.successAction);
  EXPECT_FALSE(m.failAction);
}

TEST_F(AdsTest, RewardedStillLoadingRunsFailThenSaysNotReady) {
  MobAdsNetwork& m = make();
  m.InitializeAds();
  while (!MobAdsNetwork::initialized(tw.world())) tw.step();
  // The loop above stops on the frame in which start-up completes. The rewarded ad has been
  // requested by then, but its answer is still a latency away.
  ASSERT_TRUE(MobAdsNetwork::rewardedAd(tw.world())->isLoading());
  int fails = 0;
  // Starts as true so that the check below also fails if the fail action never runs.
  bool loggedBeforeFail = true;
  // The action looks at the log from inside its own call, which pins the order: first the fail
  // action, then the "not ready" message.
  m.ShowRewardedAd(AdAction([] {}), AdAction([&] {
                     ++fails;
                     loggedBeforeFail = tw.log().contains("Rewarded ad is not ready yet");
                   }));
  EXPECT_EQ(fails, 1);
  EXPECT_FALSE(loggedBeforeFail);
  EXPECT_EQ(tw.log().count("Rewarded ad is not ready yet"), 1);
  // No new load: the ad that is loading stays and loads.
  EXPECT_EQ(net.requestCount(AdFormat::Rewarded), 1);
  settle();
  EXPECT_TRUE(MobAdsNetwork::rewardedAd(tw.world())->isLoaded());
  EXPECT_FALSE(m.failAction);
}

TEST_F(AdsTest, RewardedOutcomes) {
  struct Case {
    const char* name;
    bool waitForReward;
    bool failShow;
    int success, fails;
  };
  const Case cases[] = {{"earned then closed", true, false, 1, 0},
                        {"closed early", false, false, 0, 0},
                        {"failed to show", false, true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TestWorld local;
    adsdk::TestNetwork& net = adsdk::TestNetwork::of(local.world());
    net.latency = 0.1;
    // The reward comes after two seconds on screen, and the close control before that. This gap is
    // what makes "closed early" possible.
    net.rewardedLength = 2;
    local.build([](engine::World& w) {
      auto& ads = w.createObject("Ads").addComponent<MobAdsNetwork>();
      ads.InterstitialIds = {"unit/i0"};
      ads.PackageName = "com.example.carwash";
    });
    MobAdsNetwork& m = *MobAdsNetwork::instance(local.world());
    m.InitializeAds();
    local.run(0.5f);
    std::string error;
    if (c.failShow) {
      // Armed after start-up has loaded the ad, and good for one show, so the load itself succeeds
      // and only the showing fails.
      ASSERT_TRUE(net.addFailure(std::string("rewarded-show:1"), error)) << error;
    }
    int success = 0, fails = 0;
    m.ShowRewardedAd(AdAction([&] { ++success; }), AdAction([&] { ++fails; }));
    local.run(0.1f);
    if (!c.failShow) {
      ASSERT_TRUE(net.fullScreenShowing());
      EXPECT_TRUE(m.pausedForAd());
      if (c.waitForReward) {
        // With the 0.1 s already run, the ad has been up for about 2.2 s, past its two-second
        // length.
        local.run(2.1f);
        EXPECT_TRUE(net.rewardEarned());
        // The success action runs when the reward is earned, while the ad is still on screen, and
        // not when it closes.
        EXPECT_EQ(success, 1);
      } else {
        local.run(1.1f);  // the close control is there, the reward is not
      }
      ASSERT_TRUE(net.closeAvailable());
      // The back button closes the ad here in place of its close control, and reports that the
      // press was taken.
      EXPECT_TRUE(net.backPressed());
      local.run(0.3f);
    } else {
      local.run(0.3f);
      EXPECT_TRUE(local.log().contains("RewardedAdFailedToShow event received with message: "
                                       "The ad could not be shown (failure injected by the test network)"));
    }
    EXPECT_FALSE(net.fullScreenShowing());
    EXPECT_FALSE(m.pausedForAd());
    EXPECT_EQ(success, c.success);
    EXPECT_EQ(fails, c.fails);
    // Both actions are released in all three outcomes, also after an early close, where neither of
    // them has run.
    EXPECT_FALSE(m.successAction);
    EXPECT_FALSE(m.failAction);
    // A new rewarded ad is loading (or loaded), and only one exists.
    EXPECT_EQ(net.requestCount(AdFormat::Rewarded), 2);
    // Closing and failing to show both lead to a fresh load: one request from start-up and one
    // afterwards, with the used ad gone.
    EXPECT_EQ(net.liveAds(AdFormat::Rewarded), 1);
    EXPECT_EQ(local.log().count("RewardedAdClosed event received"), c.failShow ? 0 : 1);
  }
}

TEST_F(AdsTest, EveryLogLineOfASession) {
  tw.build([](engine::World& w) {
    auto& m = w.createObject("Ads").addComponent<MobAdsNetwork>();
    m.InterstitialIds = {"unit/i0"};
    m.PackageName = "com.example.carwash";
    m.childDirected = false;  // so that the ads can be tapped through
  });
  tw.step();
  MobAdsNetwork& m = *MobAdsNetwork::instance(tw.world());
  m.InitializeAds();
  settle();
  // Banner: tapped through, then a failed reload.
  engine::Rect b = adsdk::TestNetwork::bannerRect(adsdk::BannerSize::Smart, adsdk::BannerPosition::Top, {1280, 720});
  // The banner's rectangle counts y up from the bottom while the mouse counts down from the top,
  // so its centre is flipped within the height of 720.
  tw.mouseDown(b.x + b.w / 2, 720 - (b.y + b.h / 2));
  tw.mouseUp(b.x + b.w / 2, 720 - (b.y + b.h / 2));
  settle(0.1f);
  net.addFailure({adsdk::FailureTarget::Load, false, AdFormat::Banner, "", 1});
  m.loadBanner();
  settle();
  // Interstitial: shown, tapped through, closed; its reload fails once.
  net.addFailure({adsdk::FailureTarget::Load, false, AdFormat::Interstitial, "", 1});
  // The failure armed above does not touch this ad, which is already loaded. It hits the load that
  // closing the ad starts, and 1.5 s then leaves room for the one-second wait and the retry.
  m.ShowInterstitial();
  settle(0.1f);
  tw.mouseDown(640, 360);
  tw.mouseUp(640, 360);
  closeAd();
  settle(1.5f);
  // Rewarded: a failed load, then shown and closed.
  net.addFailure({adsdk::FailureTarget::Load, false, AdFormat::Rewarded, "", 1});
  // Replaces the rewarded ad that start-up had loaded. The new load fails, and its retry after a
  // second supplies the ad shown below.
  m.CreateAndLoadRewardedAd();
  settle(1.5f);
  m.ShowRewardedAd(AdAction([] {}), AdAction([] {}));
  settle(0.1f);
  closeAd();
  settle();
  const std::string noFill = "No fill (failure injected by the test network)";
  // The whole Info log in order, so a line added, dropped or moved in the manager shows up here.
  // Start-up's loads are answered in the order they were requested: interstitial, banner,
  // rewarded.
  std::vector<std::string> expected = {
      "Package Name IS :com.example.carwash",
      "HandleInterstitialLoaded event received",
      "HandleAdLoaded event received",
      "RewardedAdLoaded event received",
      "HandleAdOpened event received",
      "HandleAdLeftApplication event received",
      "HandleAdClosed event received",
      "HandleFailedToReceiveAd event received with message: " + noFill,
      "HandleInterstitialOpened event received",
      "HandleInterstitialLeftApplication event received",
      "HandleInterstitialClosed event received",
      "HandleInterstitialFailedToLoad event received with message: " + noFill,
      "HandleInterstitialLoaded event received",
      "RewardedAdFailedToLoad event received with message: " + noFill,
      "RewardedAdLoaded event received",
      "RewardedAdOpening event received",
      "RewardedAdClosed event received",
      "RewardedAdLoaded event received",
  };
  EXPECT_EQ(info(), expected);
  EXPECT_TRUE(tw.log().lines(engine::LogLevel::Error).empty());
  // Failed loads are reported as Info, since retries deal with them; neither a warning nor an
  // error is logged.
  EXPECT_TRUE(tw.log().lines(engine::LogLevel::Warning).empty());
}

TEST_F(AdsTest, PackageNameCheckBeforeTheFirstFrame) {
  tw.expectLog("Enter a valid package name in inspector view!");
  // The helper does not start the SDK, so the check belongs to the manager's creation and first
  // frame.
  make({"unit/i0"}, "");
  EXPECT_EQ(tw.log().lines(engine::LogLevel::Error),
            std::vector<std::string>{"Enter a valid package name in inspector view!"});
  // A failed check also keeps back the line that reports the package name.
  EXPECT_TRUE(info().empty());
}

TEST_F(AdsTest, ADuplicateManagerLeavesTheFirstUntouched) {
  MobAdsNetwork& first = started();
  auto banner = MobAdsNetwork::bannerView(tw.world());
  auto inter = MobAdsNetwork::interstitial(tw.world());
  auto rewarded = MobAdsNetwork::rewardedAd(tw.world());
  size_t requests = net.requests().size();
  tw.build(
      [](engine::World& w) {
        // The copy has an empty package name and another unit on purpose: had it lived on, it
        // would have logged the package error.
        auto& m = w.createObject("Ads").addComponent<MobAdsNetwork>();
        m.PackageName = "";
        m.InterstitialIds = {"other"};
      },
      "Later");
  settle();
  EXPECT_EQ(MobAdsNetwork::instance(tw.world()).get(), &first);
  EXPECT_TRUE(MobAdsNetwork::initialized(tw.world()));
  EXPECT_EQ(MobAdsNetwork::bannerView(tw.world()), banner);
  EXPECT_EQ(MobAdsNetwork::interstitial(tw.world()), inter);
  EXPECT_EQ(MobAdsNetwork::rewardedAd(tw.world()), rewarded);
  // The copy neither requests anything nor makes the first manager start up again.
  EXPECT_EQ(net.requests().size(), requests);
  // The copy went during its creation: its package check never ran.
  EXPECT_TRUE(tw.log().lines(engine::LogLevel::Error).empty());
  int managers = 0;
  for (engine::Object* o : tw.world().allObjects())
    if (o->getComponent<MobAdsNetwork>()) ++managers;
  EXPECT_EQ(managers, 1);
}

TEST_F(AdsTest, EmptyInterstitialListLoadsNoneAndTheRestStartsUp) {
  tw.expectLog("InterstitialIds is empty: no interstitial is loaded");
  MobAdsNetwork& m = started({});
  EXPECT_TRUE(MobAdsNetwork::initialized(tw.world()));
  EXPECT_EQ(net.requestCount(AdFormat::Interstitial), 0);
  EXPECT_EQ(net.requestCount(AdFormat::Banner), 1);
  EXPECT_EQ(net.requestCount(AdFormat::Rewarded), 1);
  // Both forms, with and without an index, must cope with an empty list: there is no unit to pick
  // and nothing to rotate through.
  m.LoadInterstitial();
  m.LoadInterstitial(3);
  m.ShowInterstitial();
  settle();
  // The whole list of errors is compared, so this also shows that the message is logged once and
  // not again for the calls above.
  EXPECT_EQ(tw.log().lines(engine::LogLevel::Error),
            std::vector<std::string>{"InterstitialIds is empty: no interstitial is loaded"});
  EXPECT_FALSE(MobAdsNetwork::interstitial(tw.world()));
  EXPECT_EQ(m.interstitialCounter, 0);
}

TEST_F(AdsTest, EventsFromReplacedAdsAreIgnored) {
  MobAdsNetwork& m = make();
  m.InitializeAds();
  while (!MobAdsNetwork::initialized(tw.world())) tw.step();
  // These handles are kept to play the stale senders later, when the manager already holds other
  // ads.
  auto oldRewarded = MobAdsNetwork::rewardedAd(tw.world());
  auto oldInterstitial = MobAdsNetwork::interstitial(tw.world());
  // Both replaced while their loads are still on their way.
  m.LoadInterstitial(0);
  m.CreateAndLoadRewardedAd();
  settle();
  ASSERT_NE(MobAdsNetwork::rewardedAd(tw.world()), oldRewarded);
  ASSERT_NE(MobAdsNetwork::interstitial(tw.world()), oldInterstitial);
  EXPECT_TRUE(oldRewarded->destroyed());
  EXPECT_TRUE(oldInterstitial->destroyed());

  int success = 0, fails = 0;
  // Showing the new ad gives the stale events something to damage: two waiting actions, a pause
  // and an ad on screen.
  m.ShowRewardedAd(AdAction([&] { ++success; }), AdAction([&] { ++fails; }));
  settle(0.1f);
  ASSERT_TRUE(net.fullScreenShowing());
  size_t requests = net.requests().size();
  int counter = m.interstitialCounter;
  // What a stale sender would say, had its events been delivered.
  m.OnSuccess(oldRewarded.get(), adsdk::Reward{});
  m.HandleRewardedAdFailedToShow(oldRewarded.get(), {"stale"});
  m.HandleRewardedAdClosed(oldRewarded.get(), {});
  m.HandleRewardedAdFailedToLoad(oldRewarded.get(), {"stale"});
  m.HandleInterstitialClosed(oldInterstitial.get(), {});
  m.HandleInterstitialFailedToLoad(oldInterstitial.get(), {"stale"});
  // Longer than the first back-off of one second, so a retry wrongly started by a stale failure
  // would show in the request count.
  settle(3);
  EXPECT_EQ(success, 0);
  EXPECT_EQ(fails, 0);
  EXPECT_EQ(net.requests().size(), requests);
  EXPECT_EQ(m.interstitialCounter, counter);
  EXPECT_TRUE(m.pausedForAd());
  EXPECT_TRUE(m.successAction);
  EXPECT_TRUE(net.fullScreenShowing());
}

TEST_F(AdsTest, OfflineForTwoMinutesBacksOffAndKeepsOneRewardedAd) {
  tw.expectLog("Ads start-up reported a failure: Network error: the device is offline");
  tw.platform().setOnline(false);
  MobAdsNetwork& m = make();
  m.InitializeAds();
  // Paused for the first minute: the back-off runs on real time all the same.
  tw.world().time().timeScale = 0;
  tw.run(60);
  tw.world().time().timeScale = 1;
  tw.run(60);
  EXPECT_TRUE(MobAdsNetwork::initialized(tw.world()));
  EXPECT_EQ(tw.log().lines(engine::LogLevel::Warning),
            std::vector<std::string>{"Ads start-up reported a failure: Network error: the device is offline"});
  // 1 + retries after 1, 2, 4, 8, 16, 32 and 60 s: seven in two minutes, not one per frame.
  EXPECT_EQ(net.requestCount(AdFormat::Interstitial), 7);
  EXPECT_EQ(net.requestCount(AdFormat::Rewarded), 7);
  EXPECT_EQ(net.requestCount(AdFormat::Banner), 1);  // a failed banner waits for the next loadBanner
  EXPECT_EQ(net.liveAds(AdFormat::Rewarded), 1);
  EXPECT_EQ(net.liveAds(AdFormat::Interstitial), 1);
  EXPECT_EQ(tw.log().count("RewardedAdFailedToLoad event received with message: Network error: the device is offline"),
            7);
  // The rotation went on in order: 0, 1, 2, 0, ...
  std::vector<std::string> u = units(AdFormat::Interstitial);
  EXPECT_EQ(std::vector<std::string>(u.begin(), u.begin() + 4),
            (std::vector<std::string>{"unit/i0", "unit/i1", "unit/i2", "unit/i0"}));

  // Back online: both formats retry at once and load.
  tw.platform().setOnline(true);
  // The next timed retry is still some seconds away, so requests within this half second come from
  // the connection's return.
  settle(0.5f);
  EXPECT_EQ(net.requestCount(AdFormat::Interstitial), 8);
  EXPECT_EQ(net.requestCount(AdFormat::Rewarded), 8);
  EXPECT_TRUE(MobAdsNetwork::interstitial(tw.world())->isLoaded());
  EXPECT_TRUE(MobAdsNetwork::rewardedAd(tw.world())->isLoaded());
}

TEST_F(AdsTest, RetryDelayDoublesToAMinuteAndASuccessResetsIt) {
  const double expected[] = {1, 2, 4, 8, 16, 32, 60, 60, 60};
  // The argument is the number of failures in a row, counted from 1. The wait doubles each time:
  // the sixth gives 32 s, and the seventh would give 64 s but is held at 60.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(MobAdsNetwork::retryDelay(i + 1), expected[i]) << i + 1;

  MobAdsNetwork& m = make({"unit/i0"});
  net.addFailure({adsdk::FailureTarget::Load, false, AdFormat::Interstitial, "", 2});
  m.InitializeAds();
  // Three answers of 0.1 s and waits of 1 s and 2 s make about 3.3 s, plus the start-up itself.
  settle(4.0f);  // fails, waits 1 s, fails, waits 2 s, loads
  ASSERT_EQ(net.requestCount(AdFormat::Interstitial), 3);
  EXPECT_TRUE(MobAdsNetwork::interstitial(tw.world())->isLoaded());
  // After a success the next failure waits 1 s again.
  net.addFailure({adsdk::FailureTarget::Load, false, AdFormat::Interstitial, "", 1});
  m.LoadInterstitial(0);
  settle(2.0f);
  // Three requests from before, the load asked for above, which fails, and its retry.
  ASSERT_EQ(net.requestCount(AdFormat::Interstitial), 5);
  // Gap between requests = the failure's latency + the back-off (to within a frame or two).
  auto& r = net.requests();
  std::vector<double> t;
  for (auto& q : r)
    if (q.format == AdFormat::Interstitial) t.push_back(q.time);
  const double frame = 1.0 / 60;
  EXPECT_NEAR(t[1] - t[0], 0.1 + 1, 2 * frame);
  EXPECT_NEAR(t[2] - t[1], 0.1 + 2, 2 * frame);
  // The gap from the third to the fourth request is left out, because the test and not the
  // back-off set its length. Had the success not reset the count, this wait would be 4 s.
  EXPECT_NEAR(t[4] - t[3], 0.1 + 1, 2 * frame);
}

TEST_F(AdsTest, AFailedStartUpStillInitializesAndWarns) {
  tw.expectLog("Ads start-up reported a failure: Start-up failed (injected by the test network)");
  std::string error;
  ASSERT_TRUE(net.addFailure("init:1", error)) << error;
  MobAdsNetwork& m = started();
  EXPECT_TRUE(MobAdsNetwork::initialized(tw.world()));
  EXPECT_EQ(tw.log().lines(engine::LogLevel::Warning),
            std::vector<std::string>{"Ads start-up reported a failure: Start-up failed (injected by the test network)"});
  // A reported failure does not stop the manager: it counts as initialized and requests all three
  // formats as usual.
  EXPECT_EQ(net.requests().size(), 3u);
  EXPECT_EQ(m.interstitialCounter, 0);
}

TEST_F(AdsTest, ABannerHiddenWhileLoadingStaysHidden) {
  // Long enough for the banner to be still loading when it is hidden.
  net.latency = 0.5;
  MobAdsNetwork& m = make();
  m.InitializeAds();
  while (!MobAdsNetwork::initialized(tw.world())) tw.step();
  ASSERT_TRUE(MobAdsNetwork::bannerView(tw.world())->isLoading());
  m.HideBanner();
  // The load finishes well inside this second, after the hide, so arriving must not put the banner
  // on screen.
  settle(1.0f);
  EXPECT_TRUE(MobAdsNetwork::bannerView(tw.world())->isLoaded());
  EXPECT_TRUE(net.bannersOnScreen().empty());
  m.showBanner();
  // Showing a loaded banner works at once, with no frame stepped in between.
  EXPECT_EQ(net.bannersOnScreen().size(), 1u);
  m.HideBanner();
  EXPECT_TRUE(net.bannersOnScreen().empty());
  m.loadBanner();  // a new banner view replaces it
  settle(1.0f);
  // The hide belonged to the old view. Its replacement appears when it has loaded, without a call
  // to showBanner.
  EXPECT_EQ(net.bannersOnScreen().size(), 1u);
  EXPECT_EQ(net.liveAds(AdFormat::Banner), 1);
}

// The store app's link goes through the link rule and the scene's parent gate like every other.
TEST_F(AdsTest, RateUsOpensTheStoreAppWithTheEncodedPackageOnceTheGateIsPassed) {
  struct Case {
    const char* package;
    const char* url;  // nullptr: refused by the link rule
  } cases[] = {{"com.example.carwash", "market://details?id=com.example.carwash"},
               {"com.example car&wash=1", "market://details?id=com.example%20car%26wash%3D1"},
               {"", nullptr}};
  MobAdsNetwork& m = make();
  tw.expectLog("MobAdsNetwork.RateUs: no parent gate in this scene");
  tw.expectLog("MobAdsNetwork.RateUs: refusing to open the link 'market://details?id='");
  // No gate in the scene: nothing opens, and the log says why.
  m.PackageName = "com.example.carwash";
  m.RateUs();
  EXPECT_TRUE(tw.platform().openedUrls.empty());
  ASSERT_EQ(tw.log().lines(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(tw.log().lines(engine::LogLevel::Error)[0],
            "MobAdsNetwork.RateUs: no parent gate in this scene, so the link 'market://details?id=com.example.carwash' "
            "is not opened");
  // A gate that is asked, and passed by the grown-up.
  int asked = 0;
  std::function<void()> pending;
  // The gate keeps the callback instead of running it, so the test can look at the moment between
  // asking and passing.
  tw.world().service<engine::LinksOut>().setGate(this, [&](std::function<void()> passed) {
    ++asked;
    pending = std::move(passed);
  });
  for (auto& c : cases) {
    SCOPED_TRACE(c.package);
    tw.platform().openedUrls.clear();
    // Cleared for each case, so a callback left from the case before cannot pass for a new
    // question.
    pending = nullptr;
    m.PackageName = c.package;
    m.RateUs();
    EXPECT_TRUE(tw.platform().openedUrls.empty()) << "not before the gate is passed";
    if (!c.url) {
      EXPECT_FALSE(pending) << "a link against the rule never reaches the gate";
      continue;
    }
    ASSERT_TRUE(pending);
    pending();
    ASSERT_EQ(tw.platform().openedUrls.size(), 1u);
    // Everything that could end or split the query value is encoded: the space becomes %20, "&"
    // becomes %26 and "=" becomes %3D, while dots stay as they are.
    EXPECT_EQ(tw.platform().openedUrls.back(), c.url);
  }
  // Asked for the two valid packages only; the empty one was refused earlier, and the first call
  // of all had no gate to ask.
  EXPECT_EQ(asked, 2);
  // The gate refers to local variables of this test while the world lives on in the fixture, so it
  // has to be removed before they go.
  tw.world().service<engine::LinksOut>().clearGate(this);
}

TEST_F(AdsTest, AFullScreenAdPausesAndSilencesAndLeavesWhatTheOthersHold) {
  MobAdsNetwork& m = started();
  auto& arbiter = engine::PauseArbiter::of(tw.world());
  auto timeScale = [&] { return tw.world().time().timeScale; };
  auto volume = [&] { return engine::AudioListener::volume(tw.world()); };
  // A volume other than full shows that the ad gives back the earlier value and does not simply
  // reset it to 1.
  arbiter.setHeardVolume(0.7f);
  m.ShowInterstitial();
  settle(0.1f);
  ASSERT_TRUE(net.fullScreenShowing());
  EXPECT_EQ(timeScale(), 0);
  EXPECT_EQ(volume(), 0);
  EXPECT_EQ(arbiter.holders(), std::vector<std::string>{"full-screen ad"});
  closeAd();
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FLOAT_EQ(volume(), 0.7f);

  // Opened while the settings menu had already paused: it stays paused after the ad.
  settle();
  {
    // The hold lasts as long as this object: leaving the block releases it, which is why time runs
    // again right after the brace.
    engine::Registration menu =
        arbiter.hold("settings menu", engine::PauseArbiter::Pause | engine::PauseArbiter::Silence);
    m.ShowRewardedAd(AdAction([] {}), AdAction([] {}));
    settle(0.1f);
    ASSERT_TRUE(net.fullScreenShowing());
    closeAd();
    // Closing the ad releases only the ad's own hold; the menu's keeps the game paused and silent.
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(volume(), 0);
  }
  EXPECT_EQ(timeScale(), 1);

  // A scene change under the ad does not run the game: the ad keeps it paused through the load
  // and its after-load refresh, and the game runs once it closes.
  settle();
  m.ShowRewardedAd(AdAction([] {}), AdAction([] {}));
  settle(0.1f);
  ASSERT_TRUE(m.pausedForAd());
  {
    // This hold asks for the game to run, yet the ad's pause wins over it for as long as the ad is
    // up.
    engine::Registration change = arbiter.hold("scene change", engine::PauseArbiter::Run);
    // The manager is kept across the load, so the reference to it and its pause stay valid in the
    // next scene.
    tw.build([](engine::World& w) { w.createObject("Next"); }, "Next");
    arbiter.refresh();  // what the settings panel does after every load
    tw.step();
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(volume(), 0);
    closeAd();
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FLOAT_EQ(volume(), 0.7f);
  }

  // An ad replaced while on screen (a new load of its unit) does not leave the game paused.
  settle();
  m.ShowInterstitial();
  settle(0.1f);
  ASSERT_TRUE(m.pausedForAd());
  // The ad is replaced without its close control being pressed, so the pause has to be released by
  // the replacement itself.
  m.LoadInterstitial(1);
  settle(0.1f);
  EXPECT_FALSE(net.fullScreenShowing());
  EXPECT_FALSE(m.pausedForAd());
  EXPECT_EQ(timeScale(), 1);
  // No holder is left behind; a forgotten one would keep the game paused with no ad on screen to
  // close.
  EXPECT_TRUE(arbiter.holders().empty());
}
