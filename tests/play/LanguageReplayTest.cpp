// The first run of the game played from its recording in English, German and Russian, each on
// a fresh device: the words on screen differ, nothing else does. The same course (every log
// line but the one that names the language: the same scenes, popups, answers and ads, frame for
// frame, and the same last picture) and the same answers stored in the preferences.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TextFiles.h"

namespace {

const std::string kSource = CARWASH_SOURCE_DIR;
const std::string kBinary = CARWASH_BINARY_DIR;

struct Played {
  std::vector<std::string> log;  // without the language's own line
  std::string languageLine;
  std::string prefs;
  std::string lastFrame;  // the PNG of the run's last frame
};

Played play(const std::string& lang, const std::string& replay) {
  const std::string prefs = kBinary + "/language-replay-" + lang;
  const std::string log = prefs + ".log", shot = prefs + ".png";
  std::filesystem::remove_all(prefs);
  std::remove(log.c_str());
  std::remove(shot.c_str());
  const long frames = testkit::replayLength(testkit::readFile(replay));
  // One seed for all: the game's random choices (the parent gate's numbers) are the same too.
  const std::string cmd = kBinary + "/app/carwash --headless --seed 7 --lang " + lang + " --prefs " + prefs + " --replay " +
                          replay + " --frames " + std::to_string(frames) + " --log " + log + " --screenshot " + shot + " 2>/dev/null";
  Played r;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (const std::string& l : testkit::splitLines(testkit::readFile(log))) {
    if (l.rfind("INFO: Language: ", 0) == 0)
      r.languageLine = l;
    else
      r.log.push_back(l);
  }
  r.prefs = testkit::readFile(prefs + "/prefs.txt");
  r.lastFrame = testkit::readFile(shot);
  std::filesystem::remove_all(prefs);
  std::remove(log.c_str());
  std::remove(shot.c_str());
  return r;
}

TEST(LanguageReplay, TheFirstRunInGermanAndRussianTakesTheCourseOfTheEnglishOne) {
  const std::string replay = kSource + "/tests/play/menu_first_run.replay";
  const Played en = play("en", replay);
  ASSERT_FALSE(en.log.empty());
  ASSERT_GT(en.lastFrame.size(), 1000u);
  EXPECT_NE(std::find(en.log.begin(), en.log.end(), "INFO: 1st Time Play"), en.log.end());
  // The run answered the ads question No and read the notice: what the preferences keep.
  EXPECT_EQ(en.prefs, "prefs 1\nConsentSet=0\nFirstTimeGamePlay=1\n");
  for (const char* lang : {"de", "ru"}) {
    SCOPED_TRACE(lang);
    const Played other = play(lang, replay);
    EXPECT_EQ(other.languageLine, std::string("INFO: Language: ") + lang + " (from the command line)");
    EXPECT_EQ(other.log, en.log);
    EXPECT_EQ(other.prefs, en.prefs) << "the same answers stored; a --lang start stores no language";
    // The run ends past the menus, on the way to the cars, where no word is shown: the very
    // same picture.
    EXPECT_TRUE(other.lastFrame == en.lastFrame) << "the last frames differ";
  }
}

}  // namespace
