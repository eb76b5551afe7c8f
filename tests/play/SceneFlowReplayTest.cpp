// The scene flow played headless by the game itself from recorded input (scene_flow.replay):
// the workshop cleaned to its sticker, the settings menu opened, the music switched off and the
// menu closed, the next button through the loading screen into the car carousel, and there the
// menu opened (the music still off), the music switched on and the menu closed. The same replay
// is cut at its checkpoints for a picture of the loading screen and of the open menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "support/Screenshots.h"
#include "support/TextFiles.h"

namespace {

const std::string kSource = CARWASH_SOURCE_DIR;
const std::string kBinary = CARWASH_BINARY_DIR;
const std::string kReplay = kSource + "/tests/play/scene_flow.replay";

using testkit::readFile;

/// The frame written after `key` in the replay's comments ("# end: N", "# checkpoint x: N").
long frameAfter(const std::string& text, const std::string& key) {
  auto at = text.find(key);
  return at == std::string::npos ? -1 : std::atol(text.c_str() + at + key.size());
}

using testkit::Rgba;
using testkit::Shot;

/// Samples in a square around (x, y), every other pixel, that pass `test`.
int countAround(const Shot& s, int x, int y, int half, const std::function<bool(Rgba)>& test) {
  return s.count(x - half, y - half, x + half, y + half, 2, test);
}

/// Mean brightness (r + g + b) / 3 of a square.
double brightness(const Shot& s, int x, int y, int half) {
  double sum = 0;
  int n = 0;
  for (int v = y - half; v <= y + half; v += 2)
    for (int u = x - half; u <= x + half; u += 2, ++n) {
      const Rgba c = s.at(u, v);
      sum += (c.r + c.g + c.b) / 3.0;
    }
  return sum / n;
}

/// Runs the replay up to `frames`; returns the log's lines and the last frame's picture.
void play(long frames, const std::string& name, std::vector<std::string>& log, Shot& shot) {
  const std::string logPath = kBinary + "/" + name + ".log";
  const std::string pngPath = kBinary + "/" + name + ".png";
  std::remove(logPath.c_str());
  std::remove(pngPath.c_str());
  const std::string cmd = kBinary + "/app/carwash --headless --scene Workshop --seed 7 --replay " + kReplay +
                          " --frames " + std::to_string(frames) + " --log " + logPath + " --screenshot " + pngPath +
                          " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::istringstream lines(readFile(logPath));
  for (std::string line; std::getline(lines, line);) log.push_back(line);
  std::string why;
  ASSERT_TRUE(testkit::readShot(pngPath, shot, why)) << why;
  ASSERT_EQ(shot.w, 1280);
  ASSERT_EQ(shot.h, 720);
}

// Faces of the round buttons (tools/art/ui.py badges).
// The purple badge (#D9B3FF, #9B5CFF) of music on.
bool purple(Rgba c) { return c.b > 235 && c.r > 130 && c.r < 235 && c.g < 195 && c.b > c.g + 50; }
// The grey badge (#C9CFDA) of music off and of the settings button.
bool grey(Rgba c) { return std::abs(c.r - 201) < 14 && std::abs(c.g - 207) < 14 && std::abs(c.b - 218) < 14; }

// Screen positions: the settings column 80 px in from the top-right corner, 140 px a button.
constexpr int kColumnX = 1200;
constexpr int kSettingsY = 80, kMusicY = 220, kHomeY = 360, kCloseY = 500;

TEST(SceneFlowReplay, WorkshopNextLoadingWorkshopWithTheMenuAndTheMusicOnTheWay) {
  const std::string text = readFile(kReplay);
  const long end = frameAfter(text, "# end: ");
  const long loading = frameAfter(text, "# checkpoint loading: ");
  const long openOff = frameAfter(text, "# checkpoint open-music-off: ");
  ASSERT_GT(loading, 0);
  ASSERT_GT(openOff, loading);
  ASSERT_GT(end, openOff);

  // The whole replay: the course ends once, in order, then one trip through the loading screen
  // on to the car carousel, and no error on the way.
  std::vector<std::string> log;
  Shot last;
  play(end, "scene_flow", log, last);
  std::vector<std::string> ends, loads, errors;
  for (const std::string& line : log) {
    if (line == "INFO: Filled" || line == "INFO: Removed") ends.push_back(line.substr(6));
    if (line.rfind("INFO: Loading scene ", 0) == 0) loads.push_back(line.substr(6));
    if (line.rfind("ERROR", 0) == 0) errors.push_back(line);
  }
  EXPECT_EQ(ends, (std::vector<std::string>{"Filled", "Removed", "Removed", "Removed", "Filled"}));
  EXPECT_EQ(loads, (std::vector<std::string>{"Loading scene \"CarSelection\""}));
  EXPECT_TRUE(errors.empty()) << errors.front();

  // The last frame: the carousel (the red car 0 on its turntable), the menu closed (only the
  // settings button in the corner, no dim), the screen uncovered.
  EXPECT_GT(countAround(last, kColumnX, kSettingsY, 44, grey), 200) << "the settings button in its corner";
  EXPECT_LT(countAround(last, kColumnX, kMusicY, 40, purple) + countAround(last, kColumnX, kMusicY, 40, grey), 20)
      << "the menu is closed";
  auto red = [](Rgba c) { return c.r > 200 && c.g < 110 && c.b < 110; };
  EXPECT_GT(countAround(last, 640, 470, 120, red), 3000) << "the carousel's red car";
  const double lit = brightness(last, 900, 300, 30);
  EXPECT_GT(lit, 170) << "no dim, no fader over the scene";

  // Cut in the loading screen: its bar a little over a third full, its tunnel and blue car.
  {
    std::vector<std::string> l;
    Shot s;
    play(loading, "scene_flow_loading", l, s);
    auto green = [](Rgba c) { return c.g > c.r + 40 && c.g > c.b + 30; };
    auto blue = [](Rgba c) { return c.b > c.r + 80 && c.b > 150; };
    EXPECT_GT(countAround(s, 400, 530, 20, green), 150) << "the bar's filled part";
    EXPECT_LT(countAround(s, 900, 530, 20, green), 5) << "the bar's empty part";
    EXPECT_GT(countAround(s, 640, 330, 60, blue), 500) << "the loading screen's car";
    EXPECT_EQ(std::count(l.begin(), l.end(), "INFO: Loading scene \"CarSelection\""), 0);
  }

  // Cut with the menu open in the carousel: the buttons fanned out, the music button still
  // showing music off (the setting survived the scene change), the scene dimmed behind them.
  {
    std::vector<std::string> l;
    Shot s;
    play(openOff, "scene_flow_open", l, s);
    EXPECT_GT(countAround(s, kColumnX, kMusicY, 40, grey), 150) << "music off";
    EXPECT_LT(countAround(s, kColumnX, kMusicY, 40, purple), 10) << "not music on";
    auto homeBlue = [](Rgba c) { return c.b > 200 && c.r < 160 && c.b > c.r + 70; };
    auto closeRed = [](Rgba c) { return c.r > 200 && c.g < 170 && c.r > c.b + 70; };
    EXPECT_GT(countAround(s, kColumnX, kHomeY, 40, homeBlue), 150) << "the home button below the music";
    EXPECT_GT(countAround(s, kColumnX, kCloseY, 40, closeRed), 150) << "the close button last";
    EXPECT_LT(brightness(s, 900, 300, 30), lit * 0.65) << "the scene dimmed";
  }
}

}  // namespace
