// The local test ad network: events only in later frames and only to live ads, latency in real
// time, injected failures, offline mode, the request record, the creatives' controls, and the
// pointer owned by a full-screen ad.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adsdk/Ads.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/RewardedAd.h"
#include "adsdk/TestNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using adsdk::AdFormat;
using adsdk::TestNetwork;

namespace {

// Shared set-up for the tests: one world with its test network, and a log of event names that the
// watch overloads fill in the order in which the events arrive.
class NetworkTest : public ::testing::Test {
 protected:
  NetworkTest() { adsdk::attach(tw.world()); }

  /// Records every event of an interstitial as "kind:message".
  void watch(adsdk::InterstitialAd& ad) {
    // The outer lambda fixes the kind and returns the real handler. The handler keeps a copy of
    // the pointer, which stays valid because the kinds passed below are string literals. An event
    // without a message is logged as the bare kind, with no colon.
    auto add = [this](const char* kind) {
      return [this, kind](adsdk::InterstitialAd*, const adsdk::AdEventArgs& a) {
        events.push_back(std::string(kind) + (a.message.empty() ? "" : ":" + a.message));
      };
    };
    ad.loaded.subscribe(this, 1, add("loaded"));
    ad.failedToLoad.subscribe(this, 2, add("failedToLoad"));
    ad.opening.subscribe(this, 3, add("opening"));
    ad.failedToShow.subscribe(this, 4, add("failedToShow"));
    ad.closed.subscribe(this, 5, add("closed"));
    ad.leftApplication.subscribe(this, 6, add("leftApplication"));
  }
  void watch(adsdk::RewardedAd& ad) {
    auto add = [this](const char* kind) {
      return [this, kind](adsdk::RewardedAd*, const adsdk::AdEventArgs& a) {
        events.push_back(std::string(kind) + (a.message.empty() ? "" : ":" + a.message));
      };
    };
    ad.loaded.subscribe(this, 1, add("loaded"));
    ad.failedToLoad.subscribe(this, 2, add("failedToLoad"));
    ad.opening.subscribe(this, 3, add("opening"));
    ad.failedToShow.subscribe(this, 4, add("failedToShow"));
    ad.closed.subscribe(this, 5, add("closed"));
    // The reward needs its own handler because it passes a Reward instead of AdEventArgs.
    ad.earnedReward.subscribe(this, 7, [this](adsdk::RewardedAd*, const adsdk::Reward&) { events.push_back("reward"); });
  }
  /// Window pixels of the centre of a screen rectangle (bottom-left origin).
  static engine::Vec2 centre(engine::Rect r) { return {r.x + r.w / 2, 720 - (r.y + r.h / 2)}; }
  void tap(engine::Vec2 p) {
    tw.mouseDown(p.x, p.y);
    tw.mouseUp(p.x, p.y);
  }
  // Child-directed by default; the banner test passes false when it needs a banner that reacts to
  // taps.
  adsdk::AdRequest request(bool child = true) {
    return adsdk::AdRequest::Builder().addKeyword("game").addExtra("npa", "1").setChildDirected(child).build();
  }

  // Must stay above net: members are built in declaration order, and net's initialiser uses this
  // world.
  testkit::TestWorld tw;
  TestNetwork& net = TestNetwork::of(tw.world());
  std::vector<std::string> events;
};

}  // namespace

TEST_F(NetworkTest, EventsComeInALaterFrameAfterTheLatencyInRealTime) {
  // Even with no latency the result may not arrive inside loadAd; it takes one step.
  net.latency = 0;
  auto ad = std::make_shared<adsdk::InterstitialAd>(tw.world(), "unit/a");
  watch(*ad);
  ad->loadAd(request());
  EXPECT_TRUE(events.empty());  // never inside the call
  EXPECT_TRUE(ad->isLoading());
  tw.step();
  EXPECT_EQ(events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->isLoaded());

  // One second of latency, counted while the game is paused.
  events.clear();
  net.latency = 1.0;
  tw.world().time().timeScale = 0;
  auto b = std::make_shared<adsdk::InterstitialAd>(tw.world(), "unit/b");
  watch(*b);
  b->loadAd(request());
  // 0.95 s falls short of the one-second latency and the next 0.1 s brings the total to 1.05 s, so
  // the event has to fall in the second run.
  tw.run(0.95f);
  EXPECT_TRUE(events.empty());
  tw.run(0.1f);
  EXPECT_EQ(events, std::vector<std::string>{"loaded"});
}

TEST_F(NetworkTest, StartUpCompletesOncePerCallInALaterFrame) {
  net.latency = 0.2;
  std::vector<bool> done;
  adsdk::Ads::initialize(tw.world(), [&](const adsdk::InitializationStatus& s) { done.push_back(s.success); });
  // The second call is made while the first is still waiting, and both callbacks must run.
  adsdk::Ads::initialize(tw.world(), [&](const adsdk::InitializationStatus& s) { done.push_back(s.success); });
  EXPECT_TRUE(done.empty());
  tw.run(0.3f);
  EXPECT_EQ(done, (std::vector<bool>{true, true}));
  EXPECT_EQ(net.initializeCalls(), 2);
  // Offline, the callback still comes, but with success false, so a caller waiting for start-up is
  // not left hanging.
  net.offline = true;
  adsdk::Ads::initialize(tw.world(), [&](const adsdk::InitializationStatus& s) { done.push_back(s.success); });
  tw.run(0.3f);
  EXPECT_EQ(done.back(), false);
}

TEST_F(NetworkTest, TheRequestRecordKeepsUnitKeywordsExtrasAndTheChildFlag) {
  adsdk::BannerView banner(tw.world(), "unit/banner", adsdk::BannerSize::Smart, adsdk::BannerPosition::Top);
  banner.loadAd(request(true));
  adsdk::RewardedAd rewarded(tw.world(), "unit/rewarded");
  rewarded.loadAd(adsdk::AdRequest::Builder().addKeyword("game").setChildDirected(false).build());
  // No frame has been stepped yet: the record is written inside loadAd, not when the result
  // arrives.
  ASSERT_EQ(net.requests().size(), 2u);
  const adsdk::RequestRecord& a = net.requests()[0];
  // Serials count from 1, while the list is indexed from 0.
  EXPECT_EQ(a.serial, 1);
  EXPECT_EQ(a.format, AdFormat::Banner);
  EXPECT_EQ(a.unitId, "unit/banner");
  EXPECT_EQ(a.request.keywords, std::vector<std::string>{"game"});
  EXPECT_EQ(a.request.extras, (std::map<std::string, std::string>{{"npa", "1"}}));
  EXPECT_TRUE(a.request.childDirected);
  EXPECT_FALSE(net.requests()[1].request.childDirected);
  // This request was built without extras, so the npa entry of the banner's request must not show
  // up here.
  EXPECT_TRUE(net.requests()[1].request.extras.empty());
  EXPECT_EQ(net.requestCount(AdFormat::Rewarded), 1);
}

TEST_F(NetworkTest, InjectedFailuresByFormatUnitAndCount) {
  struct Case {
    const char* rule;
    // outcomes of three loads each of: interstitial unit/a, interstitial unit/b, rewarded unit/a
    const char* outcomes;  // f = failed, s = served
  } cases[] = {
      {"interstitial:2", "ffs sss sss"},
      {"interstitial@unit/b", "sss fff sss"},
      {"interstitial@unit/b:1", "sss fss sss"},
      {"rewarded:always", "sss sss fff"},
      {"all:4", "fff fss sss"},
      {"banner", "sss sss sss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Drops the previous row's rule. If rewarded:always stayed in force, the rewarded loads of the
    // all:4 row would fail, though that row expects them to be served.
    net.reset();
    std::string error;
    ASSERT_TRUE(net.addFailure(c.rule, error)) << error;
    std::string got;
    // Makes three loads and adds one letter for each. A rule's count is used up across units and
    // formats: all:4 fails the three loads of unit/a and the first of unit/b, then serves the
    // rest, giving "fff fss sss".
    auto loads = [&](AdFormat f, const char* unit) {
      for (int i = 0; i < 3; ++i) {
        // Holds either ad type through the base class, so the ad is still alive when its outcome
        // is read at the end of the pass.
        std::unique_ptr<adsdk::Ad> ad;
        if (f == AdFormat::Interstitial) {
          auto x = std::make_unique<adsdk::InterstitialAd>(tw.world(), unit);
          x->loadAd(request());
          ad = std::move(x);
        } else {
          auto x = std::make_unique<adsdk::RewardedAd>(tw.world(), unit);
          x->loadAd(request());
          ad = std::move(x);
        }
        // Whether a load fails is already decided when the request is recorded, so no frame needs
        // to run here.
        got += net.requests().back().failed ? 'f' : 's';
      }
    };
    // The order of these three calls is part of the expected strings, because rules with a count
    // are used up by the loads that come first.
    loads(AdFormat::Interstitial, "unit/a");
    got += ' ';
    loads(AdFormat::Interstitial, "unit/b");
    got += ' ';
    loads(AdFormat::Rewarded, "unit/a");
    EXPECT_EQ(got, c.outcomes);
  }
}

TEST_F(NetworkTest, FailureRulesThatAreNotValid) {
  struct Case {
    const char* rule;
    const char* error;
  } cases[] = {
      {"popup", "unknown ad failure 'popup' (expected banner, interstitial, rewarded, all, interstitial-show, "
                "rewarded-show or init, optionally @UNIT and :COUNT)"},
      {"interstitial@", "empty ad unit after '@' in 'interstitial@'"},
      {"rewarded:0", "a failure count of 0 in 'rewarded:0' fails nothing"},
      {"", "unknown ad failure '' (expected banner, interstitial, rewarded, all, interstitial-show, "
           "rewarded-show or init, optionally @UNIT and :COUNT)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(net.addFailure(c.rule, error)) << c.rule;
    EXPECT_EQ(error, c.error);
  }
  // A rejected rule must leave nothing behind in the network's list.
  EXPECT_TRUE(net.failures().empty());
  // A unit id may hold ':' and '@' is split at its first occurrence.
  adsdk::FailureRule rule;
  std::string error;
  // The last colon splits off the count, 3, and the earlier one stays in the unit id, app:unit/7.
  ASSERT_TRUE(TestNetwork::parseFailure("banner@app:unit/7:3", rule, error)) << error;
  EXPECT_EQ(rule.unitId, "app:unit/7");
  EXPECT_EQ(rule.remaining, 3);
}

TEST_F(NetworkTest, OfflineEveryLoadFailsWithAMessage) {
  net.latency = 0.1;
  // The two ways of being offline are tried one at a time: here the platform's state, further down
  // the network's own switch with the platform back online. Either must be enough to fail a load.
  tw.platform().setOnline(false);
  auto ad = std::make_shared<adsdk::InterstitialAd>(tw.world(), "unit/a");
  watch(*ad);
  ad->loadAd(request());
  tw.run(0.2f);
  EXPECT_EQ(events, std::vector<std::string>{"failedToLoad:Network error: the device is offline"});
  tw.platform().setOnline(true);
  net.offline = true;  // the network's own switch (--ads-offline)
  ad->loadAd(request());
  tw.run(0.2f);
  EXPECT_EQ(events.back(), "failedToLoad:Network error: the device is offline");
  net.offline = false;
  // The same ad object is loaded again after two failures, so a failed load does not use it up.
  ad->loadAd(request());
  tw.run(0.2f);
  EXPECT_EQ(events.back(), "loaded");
}

TEST_F(NetworkTest, ADestroyedAdGetsNoEventsAndDoesNotCount) {
  net.latency = 0.1;
  auto ad = std::make_shared<adsdk::InterstitialAd>(tw.world(), "unit/a");
  watch(*ad);
  ad->loadAd(request());
  EXPECT_EQ(net.liveAds(AdFormat::Interstitial), 1);
  ad->destroy();
  EXPECT_EQ(net.liveAds(AdFormat::Interstitial), 0);
  ad->loadAd(request());  // a destroyed ad loads no more
  tw.run(0.3f);
  EXPECT_TRUE(events.empty());
  // The one request is from the load before destroy; the load after it was not even recorded.
  EXPECT_EQ(net.requests().size(), 1u);
  {
    // Here the ad goes out of scope with its load pending and without a destroy call, so the
    // destructor alone has to detach it from the network.
    adsdk::RewardedAd gone(tw.world(), "unit/r");
    gone.loadAd(request());
  }
  tw.run(0.3f);  // its pending result finds nobody, and nothing breaks
  EXPECT_EQ(net.pendingEvents(), 0u);
}

TEST_F(NetworkTest, AHandlerMayDropTheLastReferenceToItsAd) {
  net.latency = 0;
  auto ad = std::make_shared<adsdk::InterstitialAd>(tw.world(), "unit/a");
  bool after = false;
  ad->loaded.subscribe(this, 1, [&](adsdk::InterstitialAd* sender, const adsdk::AdEventArgs&) {
    // Has to come before the reset, after which ad.get() would be null.
    EXPECT_EQ(sender, ad.get());
    ad.reset();  // the only owner lets go inside the ad's own event
  });
  // Subscribed second, so it stands behind the handler that drops the ad and shows whether the
  // raise went on after that.
  ad->loaded.subscribe(this, 2, [&](adsdk::InterstitialAd*, const adsdk::AdEventArgs&) { after = true; });
  ad->loadAd(request());
  tw.step();
  EXPECT_FALSE(ad);
  EXPECT_FALSE(after);  // the ad's event went with it: its raise ended there, touching nothing
  tw.step(2);           // and the network goes on
}

TEST_F(NetworkTest, InterstitialCloseControlComesAfterItsDelay) {
  net.latency = 0;
  net.interstitialCloseDelay = 1.0;
  auto ad = std::make_shared<adsdk::InterstitialAd>(tw.world(), "unit/a");
  watch(*ad);
  // Showing too early is reported through failedToShow, and the same ad can still be loaded and
  // shown afterwards.
  ad->show();  // not loaded
  tw.step();
  EXPECT_EQ(events, std::vector<std::string>{"failedToShow:The ad is not loaded yet"});
  ad->loadAd(request());
  tw.step();
  ad->show();
  // The ad covers the screen as soon as show is called, while its opening event waits for the next
  // frame.
  EXPECT_TRUE(net.fullScreenShowing());
  tw.step();
  EXPECT_EQ(events.back(), "opening");
  engine::Vec2 close = centre(TestNetwork::closeRect({1280, 720}));
  tap(close);  // too early: nothing
  EXPECT_TRUE(tw.input().backPressed() == false);
  tw.run(0.5f);
  EXPECT_TRUE(net.fullScreenShowing());
  EXPECT_FALSE(net.closeAvailable());
  // The two half-second runs, with the frame stepped after show, reach the delay of 1.0 s; the
  // first run alone ends well short of it.
  tw.run(0.5f);
  ASSERT_TRUE(net.closeAvailable());
  tap(close);
  tw.step();
  EXPECT_FALSE(net.fullScreenShowing());
  EXPECT_EQ(events.back(), "closed");
  ad->show();  // shown once only
  tw.step();
  EXPECT_EQ(events.back(), "failedToShow:The ad has already been shown");
}

TEST_F(NetworkTest, RewardedCountdownEarnsAtItsEndAndCanBeClosedEarly) {
  net.latency = 0;
  net.rewardedLength = 2;
  net.rewardedCloseDelay = 0.5;
  // A new ad is made for each pass, since an ad can be shown just once.
  for (bool early : {false, true}) {
    SCOPED_TRACE(early ? "closed early" : "watched");
    events.clear();
    auto ad = std::make_shared<adsdk::RewardedAd>(tw.world(), "unit/r");
    watch(*ad);
    ad->loadAd(request());
    tw.step();
    ad->show();
    // 0.6 s is past the close delay of 0.5 s but before the end of the 2 s countdown, so the ad
    // can be closed with no reward earned. 2.1 s is past both.
    tw.run(early ? 0.6f : 2.1f);
    ASSERT_TRUE(net.closeAvailable());
    EXPECT_EQ(net.rewardEarned(), !early);
    // Calls the network's back handling directly instead of queuing a key event; true means that
    // the ad took the key.
    EXPECT_TRUE(net.backPressed());
    tw.step();
    if (early)
      EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    else
      EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
  }
}

TEST_F(NetworkTest, AFullScreenAdTakesThePointerAndTheBackKey) {
  net.latency = 0;
  net.interstitialCloseDelay = 0.5;
  int clicks = 0;
  tw.build([&](engine::World& w) {
    w.createObject("EventSystem").addComponent<engine::EventSystem>();
    engine::Object& canvas = w.createObject("Canvas");
    canvas.addComponent<engine::UiCanvas>();
    engine::Object& b = w.createObject("Button", &canvas);
    // The button keeps its default position, and at 400 by 300 it is hit by a tap at (640, 360),
    // the middle of the 1280 by 720 window.
    b.addComponent<engine::UiRect>().size = {400, 300};
    b.addComponent<engine::Image>().raycastTarget = true;
    b.addComponent<engine::Button>();
  });
  tw.world().find("Button")->getComponent<engine::Button>()->onClick.subscribe(this, 1, [&] { ++clicks; });
  tap({640, 360});
  // Proves that the tap reaches the button with no ad showing; without this, an unchanged count
  // under the ad would mean nothing.
  ASSERT_EQ(clicks, 1);

  auto ad = std::make_shared<adsdk::InterstitialAd>(tw.world(), "unit/a");
  watch(*ad);
  ad->loadAd(request());
  tw.step();
  ad->show();
  tw.step();
  tap({640, 360});
  // Sent before the 0.5 s close delay has passed: the ad keeps the key from the game but does not
  // close yet.
  tw.queue({engine::InputEvent::Back, 0, {}});
  tw.step();
  EXPECT_FALSE(tw.input().backPressed());
  EXPECT_EQ(clicks, 1);  // the game underneath saw nothing
  EXPECT_TRUE(net.fullScreenShowing());
  tw.run(0.5f);
  tw.queue({engine::InputEvent::Back, 0, {}});  // the back key closes it once its control is up
  tw.step();
  tw.step();
  EXPECT_FALSE(net.fullScreenShowing());
  EXPECT_EQ(events.back(), "closed");
  // With the ad gone, the same tap must reach the button again.
  tap({640, 360});
  EXPECT_EQ(clicks, 2);
}

TEST_F(NetworkTest, BannerVisibilityAndTaps) {
  net.latency = 0.2;
  adsdk::BannerView banner(tw.world(), "unit/banner", adsdk::BannerSize::Smart, adsdk::BannerPosition::Top);
  std::vector<std::string> got;
  banner.opening.subscribe(this, 1, [&](adsdk::BannerView*, const adsdk::AdEventArgs&) { got.push_back("opening"); });
  banner.leftApplication.subscribe(this, 2,
                                   [&](adsdk::BannerView*, const adsdk::AdEventArgs&) { got.push_back("left"); });
  banner.closed.subscribe(this, 3, [&](adsdk::BannerView*, const adsdk::AdEventArgs&) { got.push_back("closed"); });
  banner.loadAd(request(true));
  // Hiding does not cancel the load: the banner ends up loaded but stays off the screen until
  // show, which then takes effect without another frame.
  banner.hide();  // before its load completes
  tw.run(0.3f);
  EXPECT_TRUE(banner.isLoaded());
  EXPECT_TRUE(net.bannersOnScreen().empty());
  banner.show();
  ASSERT_EQ(net.bannersOnScreen().size(), 1u);
  // The strip: top centre, 9 % of the height, eight times as wide.
  engine::Rect r = TestNetwork::bannerRect(adsdk::BannerSize::Smart, adsdk::BannerPosition::Top, {1280, 720});
  // For 1280 by 720: the height is 0.09 * 720 = 64.8, the width 8 * 64.8 = 518.4 and the left edge
  // (1280 - 518.4) / 2 = 380.8. With a bottom-left origin, y plus height equals 720 at the top.
  EXPECT_NEAR(r.h, 64.8f, 0.01f);
  EXPECT_NEAR(r.w, 518.4f, 0.01f);
  EXPECT_NEAR(r.x, 380.8f, 0.01f);
  EXPECT_NEAR(r.y + r.h, 720.0f, 0.01f);
  // On a narrow screen it keeps its shape and leaves the corners free: at most 60 % of the width.
  engine::Rect narrow = TestNetwork::bannerRect(adsdk::BannerSize::Smart, adsdk::BannerPosition::Bottom, {400, 720});
  // At 400 by 720 the height rule would give a width of 518.4, more than 0.6 * 400 = 240. The
  // width becomes 240, the height follows as 240 / 8 = 30, and the left edge is (400 - 240) / 2 =
  // 80.
  EXPECT_NEAR(narrow.w, 240.0f, 0.01f);
  EXPECT_NEAR(narrow.h, 30.0f, 0.01f);
  EXPECT_NEAR(narrow.x, 80.0f, 0.01f);
  EXPECT_EQ(narrow.y, 0.0f);
  engine::Rect portrait = TestNetwork::bannerRect(adsdk::BannerSize::Smart, adsdk::BannerPosition::Top, {720, 1280});
  // The width limit applies here too: 0.09 * 1280 * 8 = 921.6 is above 0.6 * 720 = 432, so the
  // height is 432 / 8 = 54 and the left edge (720 - 432) / 2 = 144.
  EXPECT_NEAR(portrait.w, 432.0f, 0.01f);
  EXPECT_NEAR(portrait.h, 54.0f, 0.01f);
  EXPECT_NEAR(portrait.x, 144.0f, 0.01f);
  EXPECT_NEAR(portrait.y + portrait.h, 1280.0f, 0.01f);
  // A child-directed banner is not clickable; another one opens its page.
  tap(centre(r));
  tw.step();
  EXPECT_TRUE(got.empty());
  // The same banner is loaded again with another request: whether it can be tapped depends on the
  // child flag of the request, not on the view.
  banner.loadAd(request(false));
  tw.run(0.3f);
  tap(centre(r));
  tw.step();
  // One tap produces the whole sequence, with closed coming last although the test does nothing to
  // close the page.
  EXPECT_EQ(got, (std::vector<std::string>{"opening", "left", "closed"}));
}
