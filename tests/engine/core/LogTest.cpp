// The console shows each distinct warning once and, at the end, how often it came back; the log
// file and the sinks keep every line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace {

using engine::Log;
using engine::LogLevel;

const char* const kMesh =
    "Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh borders wrapping";

// The console as the program sets it up (warnings and errors, each warning once), restored after.
class ConsoleWarnings : public ::testing::Test {
 protected:
  void SetUp() override {
    // A file of each test's own: ctest runs the tests of this fixture at once, in processes of
    // their own, and one's TearDown would remove the file another is still writing.
    path = ::testing::TempDir() + "console_warnings-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    Log::setStderr(true);
    Log::setStderrLevel(LogLevel::Warning);
    Log::setStderrWarningsOnce(true);
    std::string why;
    ASSERT_TRUE(Log::setFile(path, why)) << why;
  }
  void TearDown() override {
    Log::printHeldBackWarnings();  // nothing carries over into the next test
    Log::setStderrWarningsOnce(false);
    Log::setStderrLevel(LogLevel::Info);
    std::string why;
    Log::closeFile(why);
    Log::setStderr(true);
    std::remove(path.c_str());
  }
  std::string file() const {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string path;
};

// A run of four loops of a workshop with four canvases, and a few other lines.
void playFourLoops() {
  for (int loop = 0; loop < 4; ++loop) {
    for (int canvas = 0; canvas < 4; ++canvas) Log::warning(kMesh);
    Log::info("Loading: 100%");
    Log::error("Photo not saved");
  }
  Log::warning("No sound: no device");
}

TEST_F(ConsoleWarnings, EachDistinctWarningOnceThenItsCountAtTheEndAndTheFileKeepsEveryLine) {
  engine::MemoryLog memory;
  ::testing::internal::CaptureStderr();
  playFourLoops();
  Log::printHeldBackWarnings();
  const std::string console = ::testing::internal::GetCapturedStderr();

  const std::string mesh = std::string("WARNING: ") + kMesh + "\n";
  // Errors are never held back: each one may be a different failure of the same kind.
  EXPECT_EQ(console, mesh + "ERROR: Photo not saved\nERROR: Photo not saved\nERROR: Photo not saved\n" +
                         "ERROR: Photo not saved\nWARNING: No sound: no device\n" + "WARNING: " + kMesh +
                         " (and 15 more like it)\n");
  EXPECT_EQ(memory.count(kMesh), 16);
  const std::string f = file();
  size_t lines = 0;
  for (size_t at = f.find(mesh); at != std::string::npos; at = f.find(mesh, at + 1)) ++lines;
  EXPECT_EQ(lines, 16u);
  EXPECT_NE(f.find("INFO: Loading: 100%"), std::string::npos);
}

TEST_F(ConsoleWarnings, TheCountStartsAgainAfterItIsToldAndNothingIsToldWithoutRepeats) {
  Log::warning("Once only");
  Log::warning(kMesh);
  Log::warning(kMesh);
  ::testing::internal::CaptureStderr();
  Log::printHeldBackWarnings();
  Log::printHeldBackWarnings();
  Log::warning(kMesh);  // seen again after the count was told: shown again
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            std::string("WARNING: ") + kMesh + " (and 1 more like it)\nWARNING: " + kMesh + "\n");
}

TEST_F(ConsoleWarnings, WithoutTheSwitchEveryWarningReachesTheConsole) {
  Log::setStderrWarningsOnce(false);
  ::testing::internal::CaptureStderr();
  Log::warning(kMesh);
  Log::warning(kMesh);
  Log::printHeldBackWarnings();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string("WARNING: ") + kMesh + "\nWARNING: " + kMesh + "\n");
}

}  // namespace
