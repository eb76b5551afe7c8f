// An effect copied at each success, as the game's praise is: once its copies are prepared with the
// scene, making a copy, playing it to its end and its destruction take nothing from the heap, and
// each copy plays as the first one did. Counted by support/HeapCount.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"
#include "support/HeapCount.h"

using namespace engine;

namespace {

/// A star that pops up on the effect's child when the copy starts: a tween of its scale.
class Pop : public Behaviour {
 public:
  float size = 2;
  void onBuilt() override { world().service<Tweens>(); }  // the service it uses comes with the load
  void onEnable() override { tweenScale(world().service<Tweens>(), transform(), {size, size, 1}, 0.2f); }
  static void reflect(Fields<Pop>& f) { f.field("size", &Pop::size); }
};

TEST(EffectCopies, ACopyPlayedToItsEndTakesNothingFromTheHeapAndPlaysAsTheFirst) {
  TypeRegistry::get().add<Pop, Behaviour>("EffectCopiesPop");
  testkit::TestWorld tw;
  Object* effect = nullptr;
  tw.build([&](World& w) {
    effect = &w.createObject("Confetti");
    auto& ps = effect->addComponent<ParticleSystem>();
    ps.burstCount = 40;
    ps.rateOverTime = 0;
    ps.startLifetime = 0.5f;
    ps.spreadAngle = 360;
    ps.palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    ps.destroyOnStop = true;
    Object& star = w.createObject("Star", effect);
    star.addComponent<SpriteRenderer>();
    star.addComponent<Pop>();
    effect->setActive(false);  // the template never plays
  });
  tw.world().prepareCopies(*effect, 1);
  tw.step(1);  // the world's first frame, which makes the services of every frame

  std::vector<std::vector<Vec3>> firstFrames;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    [[maybe_unused]] const long before = testkit::heapCalls();
    Object& copy = tw.world().instantiate(*effect, {1, 2, 0});
    copy.setActive(true);  // plays on awake
    Ref<Object> alive(copy);
    tw.step(1);
    std::vector<Vec3> at;
    const long beforeList = testkit::heapCalls();
    for (const Particle& p : copy.getComponent<ParticleSystem>()->particles()) at.push_back(p.position - copy.transform().position());
    [[maybe_unused]] const long listed = testkit::heapCalls() - beforeList;  // the test's own list
    int frames = 0;
    while (alive && frames++ < 120) tw.step(1);
    EXPECT_FALSE(alive) << "the copy went away by itself";
#if defined(CARWASH_COUNT_ALLOCATIONS)
    EXPECT_EQ(testkit::heapCalls() - before - listed, 0);
#endif
    ASSERT_EQ(at.size(), 40u);
    firstFrames.push_back(std::move(at));
  }
  for (size_t r = 1; r < firstFrames.size(); ++r)
    for (size_t i = 0; i < firstFrames[r].size(); ++i) {
      EXPECT_FLOAT_EQ(firstFrames[r][i].x, firstFrames[0][i].x) << "round " << r << ", particle " << i;
      EXPECT_FLOAT_EQ(firstFrames[r][i].y, firstFrames[0][i].y) << "round " << r << ", particle " << i;
    }
}

}  // namespace
