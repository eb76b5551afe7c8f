// The tween update in its steady state allocates nothing: counted by replacing the global
// operator new of this test program (a counter in front of malloc, nothing else changes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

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

}  // namespace
