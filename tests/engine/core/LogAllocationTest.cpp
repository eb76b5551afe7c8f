// A line logged in play takes nothing from the heap once a line as long has been written: the
// painting layers log a warning the first time they start, mid-course. Counted by
// support/HeapCount.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "support/HeapCount.h"

namespace {

using engine::Log;
using engine::LogLevel;

const char* const kLong =
    "Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh borders wrapping";

TEST(LogAllocation, LinesLoggedAgainTakeNothingOnTheConsoleInAFileOrNowhere) {
#if !defined(CARWASH_COUNT_ALLOCATIONS)
  GTEST_SKIP() << "allocation counting is off under the sanitizers";
#endif
  engine::World world;
  engine::Object& layer = world.createObject("Tyre dirt, front");
  const std::string path = ::testing::TempDir() + "log_allocation.log";
  std::string why;
  struct Case {
    const char* what;
    bool toStderr;
    bool warningsOnce;
    bool file;
  };
  for (const Case c : {Case{"nowhere", false, false, false}, Case{"the console, each warning once", true, true, false},
                       Case{"a file", false, false, true}}) {
    SCOPED_TRACE(c.what);
    Log::setStderr(c.toStderr);
    Log::setStderrLevel(LogLevel::Warning);
    Log::setStderrWarningsOnce(c.warningsOnce);
    if (c.file) {
      ASSERT_TRUE(Log::setFile(path, why)) << why;
    }
    Log::warning(kLong, &layer);  // the first: a new warning is stored, the line's room is made
    const long before = testkit::heapCalls();
    for (int i = 0; i < 50; ++i) {
      Log::warning(kLong, &layer);
      Log::warning(kLong);
      Log::info("an info line under the console's level");
    }
    EXPECT_EQ(testkit::heapCalls() - before, 0);
    if (c.file) {
      ASSERT_TRUE(Log::closeFile(why)) << why;
    }
    Log::printHeldBackWarnings();
  }
  Log::setStderrWarningsOnce(false);
  Log::setStderrLevel(LogLevel::Info);
  Log::setStderr(true);
  std::remove(path.c_str());
}

}  // namespace
