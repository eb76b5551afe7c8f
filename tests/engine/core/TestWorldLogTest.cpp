// The test world turns a warning or an error that the test did not declare into a failure of
// that test, and a declared line that never came too.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace {

TEST(TestWorldLog, AStrayErrorOrWarningFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        testkit::TestWorld tw;
        engine::Log::error("the canvas lost its texture");
      },
      "undeclared ERROR line: the canvas lost its texture");
  EXPECT_NONFATAL_FAILURE(
      {
        testkit::TestWorld tw;
        tw.step();
        engine::Log::warning("a stray warning");
        tw.log().clear();  // clearing what the test reads does not hide it
      },
      "undeclared WARNING line: a stray warning");
  // Logged by the world's own teardown: still this test's.
  EXPECT_NONFATAL_FAILURE(
      {
        testkit::TestWorld tw;
        tw.world().loadScene("Nowhere");
      },
      "Scene 'Nowhere' couldn't be loaded");
}

TEST(TestWorldLog, DeclaredLinesPassAndADeclaredLineThatNeverCameFails) {
  {
    testkit::TestWorld tw;
    tw.expectLog("no scene named");
    tw.allowLog("maybe");
    engine::Log::error("LoadingBar: no scene named \"X\" to load");
    engine::Log::error("LoadingBar: no scene named \"Y\" to load");
    engine::Log::info("info lines are never checked");
  }
  EXPECT_NONFATAL_FAILURE(
      {
        testkit::TestWorld tw;
        tw.expectLog("the error this test is about");
      },
      "declared log line never came: the error this test is about");
}

}  // namespace
