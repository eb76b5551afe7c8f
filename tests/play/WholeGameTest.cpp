// The whole game as a player meets it, headless:
// - the first two runs on one device (whole_game_run1/2.replay, recorded from --autoplay), each
//   once round the loop: main menu, carousel, road, workshop to its photo and back to the
//   carousel, every change through the loading screen; checked by the log's order of scenes and
//   activities, the preferences, the photos saved, and a screenshot of each scene;
// - the first run played without dragging (whole_game_keys/scan/pad/taps.replay, recorded from
//   --autoplay-with): by the arrow keys and Enter, by one key in scanning mode, by a gamepad, by
//   taps alone; each takes the same course as the run played by pointing and dragging; on the
//   keys' run the ring stands round a full-screen ad's close control, above the ad;
// - the game playing itself for many loops: no error, a photo per loop; and with every kind of
//   ad fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlImageDecoder.h"
#include "support/TextFiles.h"

namespace {

const std::string kSource = CARWASH_SOURCE_DIR;
const std::string kBinary = CARWASH_BINARY_DIR;

using testkit::readFile;

std::vector<std::string> lines(const std::string& text) { return testkit::splitLines(text); }

struct Replay {
  std::string path;
  long end = -1;
  std::vector<std::pair<std::string, long>> scenes;  // name, first frame
  std::vector<std::string> prefs;                    // "KEY=VALUE" held before the run
  std::vector<std::string> events;                   // the input lines
};

Replay readReplay(const std::string& name) {
  Replay r;
  r.path = kSource + "/tests/play/" + name + ".replay";
  for (const std::string& l : lines(readFile(r.path))) {
    if (l.rfind("# end: ", 0) == 0) r.end = std::atol(l.c_str() + 7);
    if (l.rfind("# prefs ", 0) == 0) r.prefs.push_back(l.substr(8));
    if (!l.empty() && l[0] != '#') r.events.push_back(l);
    const std::string tag = "# scene ";
    if (l.rfind(tag, 0) == 0) {
      const auto from = l.rfind(" from frame ");
      if (from != std::string::npos)
        r.scenes.emplace_back(l.substr(tag.size(), from - tag.size()), std::atol(l.c_str() + from + 12));
    }
  }
  return r;
}

int run(const std::string& args) {
  const std::string cmd = "SDL_AUDIODRIVER=dummy " + kBinary + "/app/carwash --headless " + args + " 2>/dev/null";
  return std::system(cmd.c_str());
}

size_t filesIn(const std::string& dir) {
  std::error_code ec;
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator(); ++it)
    n += it->path().extension() == ".png";
  return n;
}

/// The lines of `log` that mark the course of the game, in order. A polish done again (the
/// dryer's button lights again after the polish) counts once.
std::vector<std::string> course(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& l : log)
    if (l.find("Time Play") != std::string::npos || l.find("Loading scene") != std::string::npos ||
        l == "INFO: Filled" || l == "INFO: Removed" || l.rfind("INFO: Photo saved: ", 0) == 0) {
      const std::string mark = l.rfind("INFO: Photo saved: ", 0) == 0 ? "INFO: Photo saved" : l;
      if (mark == "INFO: Filled" && !out.empty() && out.back() == mark) continue;
      out.push_back(mark);
    }
  return out;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  /// Mean colour and how much the picture varies (a blank or single-colour frame is near 0).
  void stats(double mean[3], double& spread) const {
    double sum[3] = {0, 0, 0}, sq = 0;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) sum[c] += px[i * 4 + static_cast<size_t>(c)];
    for (int c = 0; c < 3; ++c) mean[c] = sum[c] / static_cast<double>(n);
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) {
        const double d = px[i * 4 + static_cast<size_t>(c)] - mean[c];
        sq += d * d;
      }
    spread = std::sqrt(sq / static_cast<double>(n * 3));
  }
};

TEST(WholeGame, TwoRunsOnOneDeviceEachPlayTheLoopThroughEverySceneToAPhoto) {
  const std::string prefs = kBinary + "/whole-game-prefs", photos = kBinary + "/whole-game-photos";
  std::filesystem::remove_all(prefs);
  std::filesystem::remove_all(photos);
  const std::vector<std::string> loop = {
      "INFO: Loading scene \"CarSelection\"", "INFO: Loading scene \"Road\"", "INFO: Loading scene \"Workshop\"",
      "INFO: Filled", "INFO: Removed", "INFO: Removed", "INFO: Removed", "INFO: Filled", "INFO: Photo saved",
      "INFO: Loading scene \"CarSelection\""};
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE("run " + std::to_string(n));
    const Replay r = readReplay("whole_game_run" + std::to_string(n));
    ASSERT_GT(r.end, 0) << r.path;
    const std::string log = kBinary + "/whole-game-run" + std::to_string(n) + ".log";
    std::remove(log.c_str());
    ASSERT_EQ(run("--prefs " + prefs + " --photos " + photos + " --replay " + r.path + " --frames " +
                  std::to_string(r.end) + " --log " + log),
              0);
    const std::vector<std::string> got = lines(readFile(log));
    for (const std::string& l : got) EXPECT_EQ(l.rfind("ERROR", 0), std::string::npos) << l;
    std::vector<std::string> want = {n == 1 ? "INFO: 1st Time Play" : "INFO: 2nd Time Play"};
    want.insert(want.end(), loop.begin(), loop.end());
    EXPECT_EQ(course(got), want);
    EXPECT_EQ(filesIn(photos), static_cast<size_t>(n)) << "one photo per loop, kept across runs";
    // The first run's answers are kept: the second starts at the menu, not at the questions.
    const std::string stored = readFile(prefs + "/prefs.txt");
    EXPECT_NE(stored.find("FirstTimeGamePlay=1"), std::string::npos) << stored;
    EXPECT_NE(stored.find("ConsentSet=0"), std::string::npos) << stored;
  }

  // A screenshot in the middle of each scene of the second run: each is a real picture (not a
  // blank or a single colour) and differs from the scene before it.
  const Replay r = readReplay("whole_game_run2");
  ASSERT_GE(r.scenes.size(), 8u);
  engine::SdlImageDecoder decoder;
  double lastMean[3] = {-1, -1, -1};
  for (size_t i = 0; i + 1 < r.scenes.size(); ++i) {
    const auto& [scene, from] = r.scenes[i];
    SCOPED_TRACE(scene + " from frame " + std::to_string(from));
    const long cut = (from + r.scenes[i + 1].second) / 2;
    const std::string png = kBinary + "/whole-game-" + std::to_string(i) + "-" + scene + ".png";
    std::remove(png.c_str());
    const std::string cutPrefs = kBinary + "/whole-game-cut-prefs";
    std::filesystem::remove_all(cutPrefs);
    // The second run starts from the first run's preferences, as it did when recorded.
    std::filesystem::copy(prefs, cutPrefs, std::filesystem::copy_options::recursive);
    ASSERT_EQ(run("--prefs " + cutPrefs + " --photos " + photos + "-cut --replay " + r.path + " --frames " +
                  std::to_string(cut) + " --screenshot " + png),
              0);
    Picture p;
    std::string why;
    ASSERT_TRUE(decoder.decode(png, 0, 0, p.w, p.h, p.px, why)) << why;
    ASSERT_EQ(p.w, 1280);
    ASSERT_EQ(p.h, 720);
    double mean[3], spread;
    p.stats(mean, spread);
    EXPECT_GT(spread, 20.0) << "a picture, not a flat colour";
    const double change = std::abs(mean[0] - lastMean[0]) + std::abs(mean[1] - lastMean[1]) + std::abs(mean[2] - lastMean[2]);
    EXPECT_GT(change, 3.0) << "looks like the scene before it";
    for (int c = 0; c < 3; ++c) lastMean[c] = mean[c];
  }
}

// The first run on a new device, played once round the loop without dragging anything; the
// recorded input holds nothing but what those hands make.
TEST(WholeGame, TheFirstRunPlayedWithoutDraggingTakesThePointersCourse) {
  struct Hands {
    const char* name;
    std::function<bool(const std::string& kind, const std::string& rest)> allowed;  // an input those hands make
  };
  auto split = [](const std::string& e) {
    std::istringstream in(e);
    std::string frame, k, rest;
    in >> frame >> k;
    std::getline(in, rest);
    return std::pair{k, rest};
  };
  const Hands hands[] = {
      {"keys",
       [](const std::string& k, const std::string& name) {
         return (k == "key-down" || k == "key-up") &&
                (name == " left" || name == " right" || name == " up" || name == " down" || name == " return");
       }},
      {"scan", [](const std::string& k, const std::string& name) { return k.rfind("key-", 0) == 0 && name == " space"; }},
      {"pad", [](const std::string& k, const std::string&) { return k == "pad-down" || k == "pad-up"; }},
      {"taps",
       [](const std::string& k, const std::string&) { return k == "mouse-down" || k == "mouse-up" || k == "mouse-move"; }},
  };
  const std::vector<std::string> want = {
      "INFO: 1st Time Play", "INFO: Loading scene \"CarSelection\"", "INFO: Loading scene \"Road\"",
      "INFO: Loading scene \"Workshop\"", "INFO: Filled", "INFO: Removed", "INFO: Removed", "INFO: Removed",
      "INFO: Filled", "INFO: Photo saved", "INFO: Loading scene \"CarSelection\""};
  for (const Hands& h : hands) {
    SCOPED_TRACE(h.name);
    const Replay r = readReplay(std::string("whole_game_") + h.name);
    ASSERT_GT(r.end, 0) << r.path;
    ASSERT_FALSE(r.events.empty());
    bool down = false;
    std::string at;
    for (const std::string& e : r.events) {
      const auto [k, rest] = split(e);
      EXPECT_TRUE(h.allowed(k, rest) || k == "quit") << e;
      // A tap moves nothing while it is down: nothing is dragged.
      if (k == "mouse-down") down = true, at = rest;
      if (down && k != "mouse-down") {
        EXPECT_EQ(rest, at) << e;
      }
      if (k == "mouse-up") down = false;
    }
    const std::string dir = kBinary + "/whole-game-" + h.name, log = dir + "/log.txt";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/prefs");
    if (!r.prefs.empty()) {
      std::ofstream stored(dir + "/prefs/prefs.txt");
      stored << "prefs 1\n";
      for (const std::string& p : r.prefs) stored << p << "\n";
    }
    ASSERT_EQ(run("--prefs " + dir + "/prefs --photos " + dir + "/photos --replay " + r.path + " --frames " +
                  std::to_string(r.end) + " --log " + log),
              0);
    const std::vector<std::string> got = lines(readFile(log));
    for (const std::string& l : got) EXPECT_EQ(l.rfind("ERROR", 0), std::string::npos) << l;
    EXPECT_EQ(course(got), want);
    EXPECT_EQ(filesIn(dir + "/photos"), 1u);
  }
}

// The keys' run closes the loading screen's full-screen ad with Enter: in the frame before, the
// ring stands round the ad's close control, drawn above the ad (a ring under the ad's creative
// was a ring nobody saw).
TEST(WholeGame, OnAFullScreenAdTheRingStandsRoundItsCloseControl) {
  const Replay r = readReplay("whole_game_keys");
  long loading = -1, back = -1;
  for (const auto& [scene, from] : r.scenes) {
    if (scene == "Loading") loading = from;
    if (scene == "CarSelection") back = from;
  }
  ASSERT_GT(loading, 0);
  long close = -1;
  for (const std::string& e : r.events) {
    std::istringstream in(e);
    long frame = 0;
    std::string kind, name;
    in >> frame >> kind >> name;
    if (close < 0 && frame > loading && frame < back && kind == "key-down" && name == "return") close = frame;
  }
  ASSERT_GT(close, 0) << "a press in the last loading screen";
  const std::string dir = kBinary + "/whole-game-ad-ring", png = dir + "/shot.png", log = dir + "/log.txt";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_EQ(run("--prefs " + dir + "/prefs --photos " + dir + "/photos --replay " + r.path + " --frames " +
                std::to_string(close) + " --screenshot " + png + " --log " + log),
            0);
  const std::string logged = readFile(log);
  ASSERT_NE(logged.find("HandleInterstitialOpened"), std::string::npos) << "the ad is up";
  EXPECT_EQ(logged.find("HandleInterstitialClosed"), std::string::npos) << "and not closed yet";
  engine::SdlImageDecoder decoder;
  Picture p;
  std::string why;
  ASSERT_TRUE(decoder.decode(png, 0, 0, p.w, p.h, p.px, why)) << why;
  // The close control's square (window pixels, top-left origin) and the band round it.
  const float side = std::max(48.0f, std::min(static_cast<float>(p.w), static_cast<float>(p.h)) * 0.12f);
  const int x0 = static_cast<int>(p.w - side * 1.25f), y0 = static_cast<int>(side * 0.25f), s = static_cast<int>(side);
  int bright = 0;
  for (int y = std::max(0, y0 - 24); y < std::min(p.h, y0 + s + 24); ++y)
    for (int x = std::max(0, x0 - 24); x < std::min(p.w, x0 + s + 24); ++x) {
      if (x >= x0 - 2 && x < x0 + s + 2 && y >= y0 - 2 && y < y0 + s + 2) continue;  // the control itself
      const size_t row = static_cast<size_t>(p.h - 1 - y);  // the decoder's rows run bottom first
      const std::uint8_t* px = &p.px[(row * static_cast<size_t>(p.w) + static_cast<size_t>(x)) * 4];
      bright += px[0] > 200 && px[1] > 170;  // the band, yellow turning white, on the ad's dark blue
    }
  EXPECT_GT(bright, 4 * s * 3) << "a bright band at least three pixels thick all round";
}

TEST(WholeGame, PlayingItselfForManyLoopsLogsNoErrorAndSavesAPhotoEachLoop) {
  const std::string photos = kBinary + "/autoplay-photos", prefs = kBinary + "/autoplay-prefs";
  const std::string log = kBinary + "/autoplay.log";
  std::filesystem::remove_all(photos);
  std::filesystem::remove_all(prefs);
  std::remove(log.c_str());
  ASSERT_EQ(run("--autoplay --frames 30000 --prefs " + prefs + " --photos " + photos + " --log " + log), 0);
  int loops = -1, saved = -1;
  for (const std::string& l : lines(readFile(log))) {
    EXPECT_EQ(l.rfind("ERROR", 0), std::string::npos) << l;
    if (std::sscanf(l.c_str(), "INFO: Autoplay: %d loops played, %d photos saved", &loops, &saved) == 2) break;
  }
  EXPECT_GE(loops, 5);
  EXPECT_EQ(saved, loops);
  EXPECT_EQ(filesIn(photos), static_cast<size_t>(saved));
}

// A warning that every loop brings again (one per canvas of the workshop) is in the log each
// time, and on the console once, with how many times it came back told at the end.
TEST(WholeGame, TheConsoleShowsARepeatedWarningOnceAndTellsAtTheEndHowOftenItCameBack) {
  const std::string dir = kBinary + "/console-repeats", log = dir + "/log.txt", console = dir + "/console.txt";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string cmd = "SDL_AUDIODRIVER=dummy " + kBinary + "/app/carwash --headless --autoplay --frames 20000 --prefs " +
                          dir + "/prefs --photos " + dir + "/photos --log " + log + " 2>" + console;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string mesh =
      "WARNING: Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh borders wrapping";
  int inLog = 0;
  for (const std::string& l : lines(readFile(log))) inLog += l == mesh;
  EXPECT_GT(inLog, 4) << "the workshop's canvases warn once each, every loop";
  std::map<std::string, int> shown;
  for (const std::string& l : lines(readFile(console))) ++shown[l];
  for (const auto& [line, times] : shown) EXPECT_EQ(times, 1) << line;
  EXPECT_EQ(shown.count(mesh), 1u);
  EXPECT_EQ(shown.count(mesh + " (and " + std::to_string(inLog - 1) + " more like it)"), 1u);
}

// Ads that fail in every way, or answer long after their scene has gone: the loop goes on.
TEST(WholeGame, EveryAdFaultLeavesTheLoopPlayable) {
  const char* const faults[] = {"--ads-fail all", "--ads-offline", "--offline", "--ads-latency 30",
                                "--ads-fail interstitial-show", "--ads-fail init"};
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    const std::string dir = kBinary + "/ad-fault", log = dir + "/log.txt";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_EQ(run("--autoplay --frames 12000 --prefs " + dir + "/prefs --photos " + dir + "/photos --log " + log +
                  " " + fault),
              0);
    int loops = -1, saved = -1;
    for (const std::string& l : lines(readFile(log))) {
      EXPECT_EQ(l.rfind("ERROR", 0), std::string::npos) << l;
      if (std::sscanf(l.c_str(), "INFO: Autoplay: %d loops played, %d photos saved", &loops, &saved) == 2) break;
    }
    EXPECT_GE(loops, 2);
    EXPECT_EQ(saved, loops);
  }
}

}  // namespace
