// The tween update in its steady state allocates nothing: counted by support/HeapCount.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "support/HeapCount.h"

namespace {

TEST(TweenAllocation, SteadyStateUpdateAllocatesNothing) {
#if !defined(CARWASH_COUNT_ALLOCATIONS)
  GTEST_SKIP() << "allocation counting is off under the sanitizers";
#endif
  engine::World world;
  auto& tweens = world.service<engine::Tweens>();
  for (int i = 0; i < 200; ++i) {
    engine::Object& o = world.createObject("Mover");
    engine::tweenMoveX(tweens, o.transform(), 5, 0.3f).setLoops(-1, engine::LoopType::Yoyo);
    engine::tweenScale(tweens, o.transform(), {2, 2, 1}, 0.7f).setEase(engine::Ease::OutElastic, 1, 0.2f)
        .setLoops(-1, engine::LoopType::Restart);
  }
  tweens.update(1.0f / 60);  // starts them
  long before = testkit::heapCalls();
  ASSERT_GT(before, 0) << "the counter sees allocations";
  for (int i = 0; i < 120; ++i) tweens.update(1.0f / 60);
  EXPECT_EQ(testkit::heapCalls() - before, 0);
  EXPECT_EQ(tweens.count(), 400);
}

TEST(TweenAllocation, TweensStartedAndEndedInPlayTakeNothingOnceTheirKindRan) {
#if !defined(CARWASH_COUNT_ALLOCATIONS)
  GTEST_SKIP() << "allocation counting is off under the sanitizers";
#endif
  engine::World world;
  auto& tweens = world.service<engine::Tweens>();
  std::vector<engine::Object*> movers;
  for (int i = 0; i < 40; ++i) movers.push_back(&world.createObject("Mover"));
  int done = 0;
  // A wave of tweens of each kind the game makes (a move of one axis, a scale, a colour),
  // each with a callback, run to their ends; the second wave takes the first one's storage.
  auto wave = [&] {
    for (engine::Object* o : movers) {
      engine::tweenMoveX(tweens, o->transform(), 5, 0.2f).onComplete([&done] { ++done; });
      engine::tweenScale(tweens, o->transform(), {2, 2, 1}, 0.1f).setDelay(0.05f);
      tweens.to(engine::TweenTarget::of(o->transform()), [] { return engine::Color{}; }, [](engine::Color) {},
                engine::Color{1, 1, 1, 1}, 0.1f);
    }
    for (int i = 0; i < 30; ++i) tweens.update(1.0f / 60);
  };
  wave();
  ASSERT_EQ(tweens.count(), 0);
  const long before = testkit::heapCalls();
  wave();
  EXPECT_EQ(testkit::heapCalls() - before, 0);
  EXPECT_EQ(done, 80);
}

}  // namespace
