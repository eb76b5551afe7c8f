// The tween update in its steady state allocates nothing: counted by replacing the global
// operator new of this test program (a counter in front of malloc, nothing else changes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace {
long gAllocations = 0;
}

// The sanitizers bring their own allocator: counting in front of it is neither possible nor
// needed there, so the sanitizer build skips this check.
#if !defined(__SANITIZE_ADDRESS__)
#define CARWASH_COUNT_ALLOCATIONS 1
void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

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
  long before = gAllocations;
  ASSERT_GT(before, 0) << "the counter sees allocations";
  for (int i = 0; i < 120; ++i) tweens.update(1.0f / 60);
  EXPECT_EQ(gAllocations - before, 0);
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
  const long before = gAllocations;
  wave();
  EXPECT_EQ(gAllocations - before, 0);
  EXPECT_EQ(done, 80);
}

}  // namespace
