// Waiting routines: lazy creation, scaled vs real waits, nesting, ending with their object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using engine::Behaviour;
using engine::Routine;

namespace {

// Shared by the routines and every test here, so SetUp has to clear it or one test's steps would
// show up in the next.
std::vector<std::string> steps;

Routine scaled(float s) {
  steps.push_back("scaled begin");
  co_await engine::waitSeconds(s);
  steps.push_back("scaled end");
}

Routine real(float s) {
  steps.push_back("real begin");
  co_await engine::waitRealSeconds(s);
  steps.push_back("real end");
}

// The inner wait is the only delay: "outer end" can be pushed only once scaled() has pushed its
// own end.
Routine outer() {
  steps.push_back("outer begin");
  co_await scaled(0.1f);
  steps.push_back("outer end");
}

class Host : public Behaviour {};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    steps.clear();
    tw.build([this](engine::World& w) { host = &w.createObject("Host").addComponent<Host>(); });
  }
  testkit::TestWorld tw;  // 1/60 s per frame
  Host* host = nullptr;
};

TEST_F(RoutineTest, CreatingARoutineRunsNothingStartingRunsToTheFirstWait) {
  Routine r = scaled(0.5f);
  EXPECT_TRUE(steps.empty());
  host->startRoutine(std::move(r));
  EXPECT_EQ(steps, (std::vector<std::string>{"scaled begin"}));
  // 29 frames are about 0.483 s, just short of the 0.5 s wait.
  tw.step(29);
  EXPECT_EQ(steps.size(), 1u);
  tw.step(1);  // 30 frames = 0.5 s
  EXPECT_EQ(steps.back(), "scaled end");
  EXPECT_EQ(tw.world().routineCount(), 0u);
}

TEST_F(RoutineTest, AtTimeScaleZeroRealWaitsFinishAndScaledWaitsDoNot) {
  tw.world().time().timeScale = 0;
  host->startRoutine(scaled(0.2f));
  host->startRoutine(real(0.2f));
  // 60 frames are 1 s of real time, well past the 0.2 s wait, while scaled time has not moved at
  // all.
  tw.step(60);
  EXPECT_EQ(steps, (std::vector<std::string>{"scaled begin", "real begin", "real end"}));
  tw.world().time().timeScale = 1;
  // 12 frames at 1/60 s are the full 0.2 s, so none of the wait was used up while time stood
  // still.
  tw.step(12);
  EXPECT_EQ(steps.back(), "scaled end");
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
  host->startRoutine(outer());
  EXPECT_EQ(steps, (std::vector<std::string>{"outer begin", "scaled begin"}));
  // 6 frames make 0.1 s; the inner end and the outer end must both fall within them, with no extra
  // frame to resume the outer routine.
  tw.step(6);
  EXPECT_EQ(steps, (std::vector<std::string>{"outer begin", "scaled begin", "scaled end", "outer end"}));
}

TEST_F(RoutineTest, RoutineEndsWhenItsObjectIsDestroyed) {
  host->startRoutine(scaled(0.1f));
  tw.world().destroy(host->object());
  // 20 frames are about 0.33 s, over three times the wait, so a routine that was still alive would
  // have pushed "scaled end".
  tw.step(20);
  EXPECT_EQ(steps, (std::vector<std::string>{"scaled begin"}));
  EXPECT_EQ(tw.world().routineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallRunsOnceAfterItsDelay) {
  int calls = 0;
  host->invokeAfter(0.25f, [&] { ++calls; });
  // 14 frames are about 0.233 s and the 15th reaches 0.25 s.
  tw.step(14);
  EXPECT_EQ(calls, 0);
  tw.step(1);
  EXPECT_EQ(calls, 1);
  tw.step(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, TimeAdvancesScaledAndRealSeparately) {
  tw.world().time().timeScale = 0.5f;
  tw.step(60);
  EXPECT_NEAR(tw.world().time().time(), 0.5f, 1e-4f);
  EXPECT_NEAR(tw.world().time().realtime(), 1.0f, 1e-4f);
  EXPECT_NEAR(tw.world().time().deltaTime, 1.0f / 120.0f, 1e-6f);
  EXPECT_NEAR(tw.world().time().unscaledDeltaTime, 1.0f / 60.0f, 1e-6f);
}

}  // namespace
