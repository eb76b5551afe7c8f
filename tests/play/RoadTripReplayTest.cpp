// The carousel to the workshop, played headless by the game from its recorded input
// (road_trip.replay, written by road_trip.py): two slides bring car 2 to the middle, a tap
// chooses it, the loading screen leads to the road, the car drives through the mud to the end,
// a drag pans the road back, and the next button leads through the loading screen to the
// workshop with car 2. The replay is run up to each part's frame for a screenshot of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/Screenshots.h"
#include "support/TextFiles.h"

namespace {

const std::string kSource = CARWASH_SOURCE_DIR;
const std::string kBinary = CARWASH_BINARY_DIR;

using testkit::readFile;

using testkit::Rgba;
using testkit::Shot;

bool yellow(Rgba c) { return c.r > 220 && c.g > 170 && c.b < 90; }
bool pink(Rgba c) { return c.r > 220 && c.g < 130 && c.b > 140; }
bool mudBrown(Rgba c) { return c.r > 60 && c.r < 200 && c.g > 30 && c.g < 140 && c.b < 90 && c.r > c.g + 20; }
bool green(Rgba c) { return c.g > c.r + 40 && c.g > c.b + 20; }

/// Runs the game for `frames` frames with `args`, returns its screenshot and log.
struct GameRun {
  Shot shot;
  std::string log;
};

GameRun run(const std::string& name, const std::string& args, long frames) {
  const std::string log = kBinary + "/road_trip_" + name + ".log";
  const std::string png = kBinary + "/road_trip_" + name + ".png";
  std::remove(log.c_str());
  std::remove(png.c_str());
  const std::string cmd = kBinary + "/app/carwash --headless --offline --seed 3 " + args + " --frames " +
                          std::to_string(frames) + " --log " + log + " --screenshot " + png + " 2>/dev/null";
  GameRun r;
  if (std::system(cmd.c_str()) != 0) {
    ADD_FAILURE() << cmd;
    return r;
  }
  r.log = readFile(log);
  std::string why;
  if (!testkit::readShot(png, r.shot, why)) ADD_FAILURE() << why;
  EXPECT_EQ(r.shot.w, 1280);
  EXPECT_EQ(r.shot.h, 720);
  return r;
}

GameRun replay(const std::string& name, long frames) {
  return run(name, "--scene CarSelection --replay " + kSource + "/tests/play/road_trip.replay", frames);
}

std::vector<std::string> linesOf(const std::string& log, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

TEST(RoadTripReplay, FromTheCarouselThroughTheRoadToTheWorkshopWithCarTwo) {
  // Two slides done: the yellow taxi (car 2) stands on the turntable, nothing chosen yet.
  GameRun carousel = replay("carousel", 465);
  EXPECT_GT(carousel.shot.count(460, 400, 820, 500, 3, yellow), 300) << "car 2 in the middle";
  EXPECT_TRUE(linesOf(carousel.log, "INFO: 2").empty());

  // The tap chose car 2 (its id is logged once) and the loading screen runs.
  GameRun loading = replay("loading1", 600);
  EXPECT_EQ(linesOf(loading.log, "INFO: 2").size(), 1u);
  EXPECT_GT(loading.shot.count(300, 420, 980, 700, 3, green), 100) << "the loading bar fills";

  // The drive is over: the car stands before the car wash, covered in mud, the next button
  // shows; then the drag takes the view back along the road, leaving the car wash off screen and
  // the car with it (it stays where the drive left it; some road mud is in view there).
  GameRun end = replay("drive_end", 1815);
  EXPECT_GT(end.shot.count(440, 400, 840, 520, 3, mudBrown), 400) << "mud on the car";
  EXPECT_GT(end.shot.count(1120, 570, 1220, 670, 3, green), 150) << "the next button";
  EXPECT_GT(end.shot.count(820, 150, 1200, 400, 3, pink), 40) << "the car wash's rollers in view";
  GameRun panned = replay("road_panned", 1960);
  EXPECT_EQ(panned.shot.count(820, 150, 1200, 400, 3, pink), 0) << "panned back along the road";
  EXPECT_LT(panned.shot.count(440, 400, 840, 520, 3, mudBrown), 200) << "the car stays at the car wash";

  EXPECT_GT(replay("loading2", 2090).shot.count(300, 420, 980, 700, 3, green), 30) << "the second loading screen";

  // The workshop shows car 2: its muddy silhouette is the one a workshop started with car 2
  // shows, not car 0's.
  GameRun shop = replay("workshop", 2420);
  GameRun two = run("workshop_car2", "--scene Workshop --car 2", 300);
  GameRun zero = run("workshop_car0", "--scene Workshop --car 0", 300);
  auto agreement = [&](const Shot& a, const Shot& b) {
    int same = 0, total = 0;
    for (int y = 250; y <= 650; y += 4)
      for (int x = 200; x <= 1000; x += 4) {
        ++total;
        if (mudBrown(a.at(x, y)) == mudBrown(b.at(x, y))) ++same;
      }
    return static_cast<double>(same) / total;
  };
  const double withTwo = agreement(shop.shot, two.shot), withZero = agreement(shop.shot, zero.shot);
  EXPECT_GT(withTwo, 0.97);
  EXPECT_GT(withTwo, withZero + 0.01) << "car 2, not car 0";
  EXPECT_GT(shop.shot.count(200, 250, 1000, 650, 3, mudBrown), 1500) << "the car arrives muddy";

  // The whole trip logs the one choice, the scenes in their order, and no error.
  EXPECT_EQ(linesOf(shop.log, "INFO: 2").size(), 1u);
  EXPECT_EQ(linesOf(shop.log, "INFO: Loading scene "),
            (std::vector<std::string>{"INFO: Loading scene \"Road\"", "INFO: Loading scene \"Workshop\""}))
      << "each loading screen names the scene it loads";
  const auto errors = linesOf(shop.log, "ERROR");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
