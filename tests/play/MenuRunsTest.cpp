// The first two runs of the game on one device, played headless from their recorded input on
// the same preferences folder: the first run answers the consent question No, acknowledges the
// privacy notice and presses play; the second finds the menu live at once with the banner up.
// After each run the preferences file holds exactly what the player answered, and every ad
// request of both runs (the game's --ads-requests log) asks for non-personalised ads
// ("npa" = "1").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "adsdk/TestNetwork.h"
#include "engine/data/InputFile.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/ImageDecoder.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/flow/LoadingBar.h"
#include "game/flow/NextButtonEventClick.h"
#include "game/flow/SettingPanel.h"
#include "support/TestWorld.h"
#include "support/TextFiles.h"

namespace {

const std::string kSource = CARWASH_SOURCE_DIR;
const std::string kBinary = CARWASH_BINARY_DIR;

using testkit::readFile;

using testkit::replayLength;

std::vector<std::string> lines(const std::string& text) { return testkit::splitLines(text); }

const char* kRuns[] = {"menu_first_run", "menu_second_run"};
const char* kPrefsAfter =
    "prefs 1\n"
    "ConsentSet=0\n"
    "FirstTimeGamePlay=1\n";

TEST(MenuRuns, TheGameItselfStoresTheAnswersAndShowsTheBannerOnTheSecondRun) {
  const std::string prefs = kBinary + "/menu-runs-prefs";
  std::filesystem::remove_all(prefs);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(kRuns[run]);
    const std::string replay = kSource + "/tests/play/" + kRuns[run] + ".replay";
    const long frames = replayLength(readFile(replay));
    ASSERT_GT(frames, 0);
    const std::string log = kBinary + "/" + kRuns[run] + ".log";
    const std::string shot = kBinary + "/" + kRuns[run] + ".png";
    const std::string requests = kBinary + "/" + kRuns[run] + ".requests";
    std::remove(log.c_str());
    std::remove(shot.c_str());
    std::remove(requests.c_str());
    const std::string cmd = kBinary + "/app/carwash --headless --prefs " + prefs + " --replay " + replay +
                            " --frames " + std::to_string(frames) + " --log " + log + " --screenshot " + shot +
                            " --ads-requests " + requests + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    const std::vector<std::string> logged = lines(readFile(log));
    auto has = [&](const std::string& l) { return std::find(logged.begin(), logged.end(), l) != logged.end(); };
    EXPECT_EQ(has("INFO: 1st Time Play"), run == 0);
    EXPECT_EQ(has("INFO: 2nd Time Play"), run == 1);
    EXPECT_TRUE(has("INFO: HandleAdLoaded event received")) << "the banner loaded";
    for (const std::string& l : logged) EXPECT_NE(l.rfind("ERROR", 0), 0u) << l;
    EXPECT_EQ(readFile(prefs + "/prefs.txt"), kPrefsAfter);
    // The request log ("<n> <seconds> <format> <unit> ..."): every request of the run is
    // non-personalised, and the start-up asks for each ad once, though the consent panel and
    // the menu both start the ads.
    int requested = 0;
    std::string startUp;
    std::map<std::string, int> atStartUp;
    for (const std::string& l : lines(readFile(requests))) {
      if (l.empty() || l[0] == '#') continue;
      ++requested;
      EXPECT_NE(l.find(" extras=npa=1 "), std::string::npos) << l;
      std::istringstream fields(l);
      std::string n, when, format;
      fields >> n >> when >> format;
      if (startUp.empty()) startUp = when;
      if (when == startUp) ++atStartUp[format];
    }
    EXPECT_GE(requested, 3) << "banner, interstitial and rewarded ad were requested";
    EXPECT_EQ(atStartUp, (std::map<std::string, int>{{"banner", 1}, {"interstitial", 1}, {"rewarded", 1}}));

    if (run == 1) {
      // The exit popup was opened and answered No; the banner is up at the top.
      EXPECT_TRUE(has("INFO: Slides"));
      engine::SdlImageDecoder decoder;
      int w = 0, h = 0;
      std::vector<std::uint8_t> px;
      std::string why;
      ASSERT_TRUE(decoder.decode(shot, 0, 0, w, h, px, why)) << why;
      ASSERT_EQ(w, 1280);
      int banner = 0;
      for (int x = 420; x < 860; x += 8)
        for (int y = 20; y < 50; y += 5) {
          size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
          if (px[i] > 240 && px[i + 1] > 225 && px[i + 1] < 255 && px[i + 2] > 150 && px[i + 2] < 210) ++banner;
        }
      EXPECT_GT(banner, 200) << "the test banner's face fills the top band";
    }
  }
  std::filesystem::remove_all(prefs);
}

// The same two input files played in this process, where the test network's record of requests
// can be read: every request of both runs carries "npa" = "1".
TEST(MenuRuns, EveryAdRequestOfADeclinedConsentIsNonPersonalised) {
  const std::string prefs = ::testing::TempDir() + "menu-runs-npa";
  std::filesystem::remove_all(prefs);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(kRuns[run]);
    // Each run is a new world, as a new process would be: run-wide state starts afresh.

    const std::string replay = kSource + "/tests/play/" + kRuns[run] + ".replay";
    std::vector<engine::TimedInputEvent> events;
    std::string error;
    ASSERT_TRUE(engine::readInputFile(replay, events, error)) << error;
    {
      testkit::TestWorld tw;
      tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
      tw.world().prefs().open(prefs);
      tw.world().service<engine::SceneLibrary>().install(kSource + "/assets");
      tw.platform().schedule(events);
      ASSERT_TRUE(tw.world().loadSceneNow("MainMenu"));
      tw.step(static_cast<int>(replayLength(readFile(replay))));

      const auto& requests = adsdk::TestNetwork::of(tw.world()).requests();
      EXPECT_GE(requests.size(), 3u) << "banner, interstitial and rewarded ad were requested";
      for (const adsdk::RequestRecord& r : requests) {
        auto it = r.request.extras.find("npa");
        EXPECT_TRUE(it != r.request.extras.end() && it->second == "1") << r.unitId;
      }
      EXPECT_FALSE(adsdk::TestNetwork::of(tw.world()).consent());
      if (run == 0) {
        EXPECT_EQ(tw.world().activeSceneName(), "Loading") << "play went through the loading screen";
      } else {
        EXPECT_EQ(tw.world().activeSceneName(), "MainMenu");
        EXPECT_EQ(adsdk::TestNetwork::of(tw.world()).bannersOnScreen().size(), 1u);
      }
    }
    EXPECT_EQ(readFile(prefs + "/prefs.txt"), kPrefsAfter);
  }
  std::filesystem::remove_all(prefs);
}

// A child who learnt the gate's taps by heart (or watched them) must not pass it at the next
// launch: each launch shows new numbers in new places, and only --seed repeats a launch. The
// gate is opened by the star on a second run's menu and the picture of the open gate compared.
TEST(MenuRuns, EachLaunchShowsANewParentGateUnlessTheSeedIsGiven) {
  const std::string dir = kBinary + "/gate-launches";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/prefs");
  {
    std::ofstream prefs(dir + "/prefs/prefs.txt");
    prefs << kPrefsAfter;
    std::ofstream replay(dir + "/star.replay");
    replay << "30 mouse-down 1190 630\n32 mouse-up 1190 630\n";
  }
  auto launch = [&](const std::string& name, const std::string& seed) {
    const std::string shot = dir + "/" + name + ".png";
    const std::string cmd = kBinary + "/app/carwash --headless --offline --prefs " + dir + "/prefs --replay " + dir +
                            "/star.replay --frames 90 --screenshot " + shot + seed + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    engine::SdlImageDecoder decoder;
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::string why;
    EXPECT_TRUE(decoder.decode(shot, 0, 0, w, h, px, why)) << why;
    return px;
  };
  struct Case {
    const char* name;
    std::string seed;
    bool same;
  };
  for (const Case& c : {Case{"no seed", "", false}, Case{"the same seed", " --seed 12", true}}) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> first = launch("first", c.seed), second = launch("second", c.seed);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first == second, c.same);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
