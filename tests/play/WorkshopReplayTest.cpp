// The whole workshop played headless by the game itself, from its recorded input: car 0 from
// button 0 to the star sticker. The log must show every activity ending in order, and the last
// frame a clean, polished car wearing its sticker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "support/Screenshots.h"
#include "support/TextFiles.h"

namespace {

const std::string kSource = CARWASH_SOURCE_DIR;
const std::string kBinary = CARWASH_BINARY_DIR;

using testkit::readFile;

using testkit::replayLength;

using testkit::Rgba;
using testkit::Shot;

TEST(WorkshopReplay, CarZeroFromTheShowerToItsSticker) {
  const std::string replay = kSource + "/tests/play/workshop_car0.replay";
  const long frames = replayLength(readFile(replay));
  ASSERT_GT(frames, 0) << "the replay names its length";
  const std::string log = kBinary + "/workshop_car0.log";
  const std::string shot = kBinary + "/workshop_car0.png";
  std::remove(log.c_str());
  std::remove(shot.c_str());
  const std::string cmd = kBinary + "/app/carwash --headless --scene Workshop --seed 7 --replay " + replay +
                          " --frames " + std::to_string(frames) + " --log " + log + " --screenshot " + shot +
                          " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  // Every activity ends, in the order of the course: the foam filled by the shower, erased by
  // the sponge, each tyre brushed, the polish filled in.
  std::vector<std::string> ends, errors;
  std::istringstream lines(readFile(log));
  std::string line, previous;
  int hereOnes = 0;
  while (std::getline(lines, line)) {
    if (line == "INFO: Filled" || line == "INFO: Removed") ends.push_back(line.substr(6));
    if (line == "INFO: Removed" && previous == "INFO: Here 1") ++hereOnes;
    if (line.rfind("ERROR", 0) == 0) errors.push_back(line);
    previous = line;
  }
  EXPECT_EQ(ends, (std::vector<std::string>{"Filled", "Removed", "Removed", "Removed", "Filled"}));
  EXPECT_EQ(hereOnes, 3) << "each erasing activity logs \"Here 1\" just before \"Removed\"";
  EXPECT_TRUE(errors.empty()) << errors.front();

  Shot s;
  std::string why;
  ASSERT_TRUE(testkit::readShot(shot, s, why)) << why;
  ASSERT_EQ(s.w, 1280);
  ASSERT_EQ(s.h, 720);

  // The star sticker sits on the door (car child 4 at world (-1.37, -1.26)): yellow.
  int yellow = 0;
  for (int y = 436; y <= 466; y += 3)
    for (int x = 526; x <= 556; x += 3) {
      Rgba c = s.at(x, y);
      if (c.r > 200 && c.g > 160 && c.b < 120) ++yellow;
    }
  EXPECT_GT(yellow, 40) << "the sticker is on the car";

  // The body is clean: red paint shows and the mud brown is gone. Sampled over the car's side;
  // the muddy car of the first frames counts about 2300 mud samples of 3193, the clean one under
  // 100 (dark red shading and the tyres' rims fall into the brown range).
  int red = 0, mud = 0, samples = 0;
  for (int y = 400; y <= 520; y += 4)
    for (int x = 330; x <= 740; x += 4) {
      Rgba c = s.at(x, y);
      ++samples;
      if (c.r > 180 && c.g < 110 && c.b < 110) ++red;
      if (c.r > 90 && c.r < 190 && c.g > 50 && c.g < 130 && c.b > 15 && c.b < 80 && c.r > c.g + 25) ++mud;
    }
  EXPECT_GT(red, samples / 6) << "the red body shows";
  EXPECT_LT(mud, samples / 10) << "no mud is left";
}

}  // namespace
