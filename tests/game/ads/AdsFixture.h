// A world with the advertising manager over a fresh test network (short latency), and helpers
// to step until the network's events have arrived.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adsdk/InterstitialAd.h"
#include "adsdk/RewardedAd.h"
#include "adsdk/TestNetwork.h"
#include "game/ads/MobAdsNetwork.h"
#include "support/TestWorld.h"

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() { net.latency = 0.1; }
  ~AdsTest() override = default;

  /// A scene "Ads" holding one manager with three interstitial units (or `ids`).
  MobAdsNetwork& make(std::vector<std::string> ids = {"unit/i0", "unit/i1", "unit/i2"},
                      const std::string& package = "com.example.carwash") {
    tw.build(
        [&](engine::World& w) {
          auto& m = w.createObject("Ads").addComponent<MobAdsNetwork>();
          m.InterstitialIds = ids;
          m.PackageName = package;
        },
        "Ads");
    tw.step();
    return *MobAdsNetwork::instance(tw.world());
  }
  /// Starts the SDK and waits for its completion and the first loads.
  MobAdsNetwork& started(std::vector<std::string> ids = {"unit/i0", "unit/i1", "unit/i2"}) {
    MobAdsNetwork& m = make(std::move(ids));
    m.InitializeAds();
    settle();
    return m;
  }
  /// Enough frames for everything queued now (and what it causes) to arrive.
  void settle(float seconds = 0.5f) { tw.run(seconds); }

  /// Unit ids of the requests of one format, in order.
  std::vector<std::string> units(adsdk::AdFormat f) const {
    std::vector<std::string> out;
    for (auto& r : net.requests())
      if (r.format == f) out.push_back(r.unitId);
    return out;
  }
  /// Presses the close control of the full-screen ad once it is there.
  void closeAd() {
    for (int i = 0; i < 600 && !net.closeAvailable(); ++i) tw.step();
    ASSERT_TRUE(net.closeAvailable());
    engine::Rect c = adsdk::TestNetwork::closeRect({1280, 720});
    float x = c.x + c.w / 2, y = 720 - (c.y + c.h / 2);  // window pixels from the top-left
    tw.mouseDown(x, y);
    tw.mouseUp(x, y);
    settle(0.05f);
  }
  std::vector<std::string> info() { return tw.log().lines(engine::LogLevel::Info); }

  testkit::TestWorld tw;
  adsdk::TestNetwork& net = adsdk::TestNetwork::of(tw.world());
};
