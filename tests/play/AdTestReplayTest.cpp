// The ad test panel played headless by the game from its recorded input: every button, with
// the test network serving every ad, and again with every load failing. Screenshots taken while
// each creative is up are checked at a few pixels (and were looked at by hand).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/ImageDecoder.h"

namespace {

const std::string kSource = CARWASH_SOURCE_DIR;
const std::string kBinary = CARWASH_BINARY_DIR;
const std::string kReplay = kSource + "/tests/play/adtest.replay";

std::vector<std::string> readLines(const std::string& path) {
  std::ifstream f(path);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(f, line)) out.push_back(line);
  return out;
}

int count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (auto& l : lines)
    if (l == text) ++n;
  return n;
}

int countContaining(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (auto& l : lines)
    if (l.find(part) != std::string::npos) ++n;
  return n;
}

struct Session {
  std::vector<std::string> log, requests;
  std::string shot;
};

/// Runs the replay for `frames` frames with extra switches; the screenshot is the last frame.
Session play(const std::string& name, long frames, const std::string& extra = "") {
  Session r;
  const std::string log = kBinary + "/" + name + ".log";
  const std::string req = kBinary + "/" + name + ".requests";
  r.shot = kBinary + "/" + name + ".png";
  std::remove(log.c_str());
  std::remove(req.c_str());
  std::remove(r.shot.c_str());
  const std::string cmd = kBinary + "/app/carwash --headless --seed 1 --scene AdTest --replay " + kReplay + " --frames " +
                          std::to_string(frames) + " --prefs " + kBinary + "/" + name + "-prefs --log " + log +
                          " --ads-requests " + req + " --screenshot " + r.shot + " " + extra + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  r.log = readLines(log);
  r.requests = readLines(req);
  return r;
}

struct Rgb {
  int r, g, b;
};

/// A pixel of a screenshot, from the top-left.
Rgb pixel(const std::string& png, int x, int y) {
  engine::SdlImageDecoder decoder;
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string why;
  if (!decoder.decode(png, 0, 0, w, h, px, why) || x >= w || y >= h) {
    ADD_FAILURE() << "cannot read " << png << ": " << why;
    return {-1, -1, -1};
  }
  size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

void expectColour(Rgb got, Rgb want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 6) << what;
  EXPECT_NEAR(got.g, want.g, 6) << what;
  EXPECT_NEAR(got.b, want.b, 6) << what;
}

const Rgb kPanelBackground{43, 61, 102};
const Rgb kBannerFill{255, 242, 178};

}  // namespace

TEST(AdTestReplay, EveryButtonWithEveryAdServed) {
  Session r = play("adtest_served", 960);
  const std::vector<std::string> expected = {
      "INFO: Package Name IS :com.carwash.game",
      "INFO: HandleInterstitialLoaded event received",
      "INFO: HandleAdLoaded event received",
      "INFO: RewardedAdLoaded event received",
      // watched to its reward and closed; the press on the button under it went nowhere
      "INFO: RewardedAdOpening event received",
      "INFO: RewardedAdClosed event received",
      "INFO: RewardedAdLoaded event received",
      "INFO: HandleInterstitialOpened event received",
      "INFO: HandleInterstitialClosed event received",
      "INFO: HandleInterstitialLoaded event received",
      // closed early, then asked for while the next one loads
      "INFO: RewardedAdOpening event received",
      "INFO: RewardedAdClosed event received",
      "INFO: Rewarded ad is not ready yet",
      "INFO: RewardedAdLoaded event received",
  };
  EXPECT_EQ(r.log, expected);
  // Every request is child-directed and carries the keyword and (no consent stored) "npa".
  ASSERT_EQ(r.requests.size(), 6u);
  for (auto& q : r.requests) {
    EXPECT_NE(q.find(" keywords=game extras=npa=1 childDirected=1 served"), std::string::npos) << q;
  }
  EXPECT_NE(r.requests[4].find("interstitial test-unit/interstitial-2"), std::string::npos) << r.requests[4];
  // The panel again, the banner in its strip at the top centre, clear of the panel's controls.
  expectColour(pixel(r.shot, 10, 10), kPanelBackground, "background");
  expectColour(pixel(r.shot, 885, 50), kBannerFill, "banner");
  expectColour(pixel(r.shot, 370, 32), kPanelBackground, "left of the banner");
  expectColour(pixel(r.shot, 910, 32), kPanelBackground, "right of the banner");
}

TEST(AdTestReplay, EveryButtonWithEveryLoadFailing) {
  Session r = play("adtest_failing", 960, "--ads-fail all");
  // Nothing hangs and the panel answers: each of the three rewarded presses fails at once.
  EXPECT_EQ(count(r.log, "INFO: Rewarded ad is not ready yet"), 3);
  EXPECT_EQ(countContaining(r.log, "INFO: HandleFailedToReceiveAd event received with message: No fill"), 1);
  EXPECT_EQ(countContaining(r.log, "Opening"), 0);
  EXPECT_EQ(countContaining(r.log, "ERROR"), 0);
  // The retries, spaced out: 16 s of failures make a handful of requests per format.
  int inter = countContaining(r.requests, " interstitial test-unit/"), rewarded = countContaining(r.requests, " rewarded ");
  EXPECT_EQ(countContaining(r.requests, " banner "), 1);
  EXPECT_GE(inter, 3);
  EXPECT_LE(inter, 6);
  EXPECT_EQ(rewarded, inter);
  EXPECT_EQ(countContaining(r.requests, "failed: No fill"), static_cast<int>(r.requests.size()));
  EXPECT_EQ(countContaining(r.log, "INFO: HandleInterstitialFailedToLoad event received with message: No fill"),
            inter);
  // In rotation: 1, 2, 3, 1.
  std::vector<std::string> units;
  for (auto& q : r.requests)
    if (q.find(" interstitial ") != std::string::npos) units.push_back(q.substr(q.find("test-unit/")));
  ASSERT_GE(units.size(), 3u);
  EXPECT_EQ(units[0].rfind("test-unit/interstitial-1 ", 0), 0u);
  EXPECT_EQ(units[1].rfind("test-unit/interstitial-2 ", 0), 0u);
  EXPECT_EQ(units[2].rfind("test-unit/interstitial-3 ", 0), 0u);
  // No banner anywhere.
  expectColour(pixel(r.shot, 885, 50), kPanelBackground, "no banner");
}

TEST(AdTestReplay, EachCreativeOnScreen) {
  struct Case {
    const char* name;
    long frame;
    Rgb corner;
    Rgb centre;
  } cases[] = {
      {"adtest_banner", 140, kPanelBackground, {43, 61, 102}},
      {"adtest_rewarded", 400, {74, 41, 115}, {255, 255, 255}},
      {"adtest_interstitial", 650, {23, 69, 115}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session r = play(c.name, c.frame);
    expectColour(pixel(r.shot, 10, 700), c.corner, "corner");
    expectColour(pixel(r.shot, 640, 555), c.centre, "card");
    if (c.frame == 140) expectColour(pixel(r.shot, 885, 50), kBannerFill, "banner");
  }
}
