// The tween engine in a running world: steps of 0.125 s (exact in binary, so times add up
// exactly) and a car object whose local x the tweens move from 0 towards 8.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr float kStep = 0.125f;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.build([this](World& w) {
      car = &w.createObject("Car");
      other = &w.createObject("Other");
    });
  }

  float x() const { return car->transform().localPosition().x; }
  void setX(float v) { car->transform().setLocalPosition({v, 0, 0}); }
  /// Linear move of the car's local x to 8 over 1 s.
  TweenRef moveCar(float end = 8, float duration = 1) {
    return tweenLocalMoveX(tweens, car->transform(), end, duration).setEase(Ease::Linear);
  }
  TweenTarget carTarget() const { return TweenTarget::of(car->transform()); }

  testkit::TestWorld tw{{320, 240}, kStep};
  Tweens& tweens = tw.world().service<Tweens>();
  Object* car = nullptr;
  Object* other = nullptr;
};

// A behaviour that starts a tween from its first onFrame.
class StartsTweenOnFrame : public Behaviour {
 public:
  void onFrame() override {
    if (made) return;
    made = true;
    tweenLocalMoveX(world().service<Tweens>(), transform(), 8, 1).setEase(Ease::Linear);
  }
  bool made = false;
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndValueIsExact) {
  int completions = 0;
  // An end that start + (end - start) * 1 would not hit exactly in float.
  setX(0.1f);
  tweenLocalMoveX(tweens, car->transform(), 0.7f, 1).onComplete([&] { ++completions; });
  tw.step(1);  // OutQuad(0.125) = 0.234375
  EXPECT_NEAR(x(), 0.1f + 0.6f * 0.234375f, 1e-6f);
  tw.step(3);  // OutQuad(0.5) = 0.75
  EXPECT_NEAR(x(), 0.1f + 0.6f * 0.75f, 1e-6f);
  EXPECT_EQ(completions, 0);
  tw.step(4);
  EXPECT_EQ(x(), 0.7f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.count(), 0);
  tw.step(4);
  EXPECT_EQ(x(), 0.7f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ServiceIsOnePerWorld) { EXPECT_EQ(&tw.world().service<Tweens>(), &tweens); }

TEST_F(TweenTest, TweenMadeInOnFrameMovesInTheSameFrame) {
  auto& b = other->addComponent<StartsTweenOnFrame>();
  tw.step(1);
  ASSERT_TRUE(b.made);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 1.0f);  // one step of 8 units per second
}

TEST_F(TweenTest, ElasticThroughTheEngine) {
  // Out-elastic, amplitude 0 (treated as 1), period 0.8 s: at 0.25 s the curve is 1.0676495 and
  // at 0.5 s 1.0220971 (worked out in EaseTest).
  tweenLocalMoveX(tweens, car->transform(), 10, 1).setEase(Ease::OutElastic, 0, 0.8f);
  tw.step(2);
  EXPECT_NEAR(x(), 10.676495f, 1e-4f);
  tw.step(2);
  EXPECT_NEAR(x(), 10.220971f, 1e-4f);
  tw.step(4);
  EXPECT_EQ(x(), 10.0f);
}

TEST_F(TweenTest, InfiniteYoyoGoesThereAndBackForeverWithTheEaseMirrored) {
  int completions = 0;
  tweenLocalMoveX(tweens, car->transform(), 8, 1).setLoops(-1, LoopType::Yoyo).onComplete([&] { ++completions; });
  // Out-quad on every leg; on the way back value(t) = value(there, 1 - t).
  struct At {
    int steps;  // since the start
    float x;
  };
  const At points[] = {
      {2, 8 * 0.4375f},   // 0.25 s there
      {8, 8.0f},          // 1 s: at the end
      {10, 8 * 0.9375f},  // 0.25 s back = there at 0.75
      {12, 8 * 0.75f},    // 0.5 s back
      {16, 0.0f},         // 2 s: back at the start
      {18, 8 * 0.4375f},  // third leg, there again
      {24, 8.0f},
  };
  int done = 0;
  for (const At& p : points) {
    tw.step(p.steps - done);
    done = p.steps;
    EXPECT_NEAR(x(), p.x, 1e-5f) << "after " << p.steps << " steps";
  }
  tw.step(800);  // 100 s more: 100 legs
  EXPECT_NEAR(x(), 8.0f, 1e-4f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.count(carTarget()), 1);
}

TEST_F(TweenTest, CountedLoopsCountLegs) {
  struct Case {
    const char* what;
    int loops;
    LoopType type;
    int steps;            // until it completes
    float quarterBefore;  // x a quarter of a leg before the end
    float final;
  };
  const Case cases[] = {
      {"restart x2", 2, LoopType::Restart, 16, 6, 8},
      {"yoyo x2: there and back", 2, LoopType::Yoyo, 16, 2, 0},
      {"yoyo x3 ends there", 3, LoopType::Yoyo, 24, 6, 8},
      {"loops 0 is one leg", 0, LoopType::Yoyo, 8, 6, 8},
  };
  for (const Case& c : cases) {
    setX(0);
    int completions = 0;
    TweenRef t = moveCar().setLoops(c.loops, c.type).onComplete([&] { ++completions; });
    tw.step(c.steps - 2);
    EXPECT_FLOAT_EQ(x(), c.quarterBefore) << c.what;
    tw.step(1);
    EXPECT_EQ(completions, 0) << c.what;
    EXPECT_TRUE(t.isActive()) << c.what;
    tw.step(1);
    EXPECT_EQ(x(), c.final) << c.what;
    EXPECT_EQ(completions, 1) << c.what;
    EXPECT_FALSE(t.isActive()) << c.what;
  }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  moveCar().setDelay(0.5f);
  tw.step(2);
  EXPECT_EQ(x(), 0.0f);
  setX(4);  // changed during the delay
  tw.step(2);  // the delay is over: the tween starts from 4
  EXPECT_EQ(x(), 4.0f);
  tw.step(4);
  EXPECT_FLOAT_EQ(x(), 6.0f);
  tw.step(4);
  EXPECT_EQ(x(), 8.0f);
  EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayCarriesIntoTheTween) {
  moveCar().setDelay(0.3f);
  tw.step(3);  // 0.375 s: 0.075 s into the tween
  EXPECT_NEAR(x(), 8 * 0.075f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndAtItsFirstUpdate) {
  int completions = 0;
  moveCar(5, 0).setLoops(-1, LoopType::Yoyo).onComplete([&] { ++completions; });
  EXPECT_EQ(x(), 0.0f);
  tw.step(1);
  EXPECT_EQ(x(), 5.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, KillLeavesValuesAndSkipsTheCallbackKillCompleteFinishes) {
  int carDone = 0, otherDone = 0;
  moveCar().onComplete([&] { ++carDone; });
  tweenLocalMoveX(tweens, other->transform(), 8, 1).setEase(Ease::Linear).onComplete([&] { ++otherDone; });
  tw.step(4);
  EXPECT_EQ(tweens.kill(carTarget()), 1);
  EXPECT_EQ(tweens.kill(TweenTarget::of(other->transform()), true), 1);
  EXPECT_FLOAT_EQ(x(), 4.0f);
  EXPECT_EQ(other->transform().localPosition().x, 8.0f);
  EXPECT_EQ(carDone, 0);
  EXPECT_EQ(otherDone, 1);
  EXPECT_EQ(tweens.count(), 0);
  tw.step(8);
  EXPECT_FLOAT_EQ(x(), 4.0f);
  EXPECT_EQ(carDone, 0);
  EXPECT_EQ(otherDone, 1);
  EXPECT_EQ(tweens.kill(carTarget(), true), 0);
}

TEST_F(TweenTest, KillCompleteLandsWhereTheLoopsWouldEnd) {
  struct Case {
    const char* what;
    int loops;
    LoopType type;
    float final;
  };
  const Case cases[] = {
      {"infinite yoyo: the end value", -1, LoopType::Yoyo, 8},
      {"two yoyo legs: back at the start", 2, LoopType::Yoyo, 0},
      {"two restart legs", 2, LoopType::Restart, 8},
  };
  for (const Case& c : cases) {
    setX(0);
    int completions = 0;
    TweenRef t = moveCar().setLoops(c.loops, c.type).onComplete([&] { ++completions; });
    tw.step(3);
    t.kill(true);
    EXPECT_EQ(x(), c.final) << c.what;
    EXPECT_EQ(completions, 1) << c.what;
    t.kill(true);  // once only
    EXPECT_EQ(completions, 1) << c.what;
  }
}

TEST_F(TweenTest, KillCompleteDuringTheDelayReadsTheStartThen) {
  setX(2);
  TweenRef t = moveCar().setDelay(1).setLoops(2, LoopType::Yoyo);
  tw.step(2);
  setX(3);
  t.kill(true);
  EXPECT_EQ(x(), 3.0f);  // two yoyo legs end at the start, read now
}

TEST_F(TweenTest, PauseKeepsElapsedTimeAndPlayResumes) {
  TweenRef t = moveCar();
  tweenLocalMoveX(tweens, other->transform(), 8, 1).setEase(Ease::Linear);
  tw.step(2);
  EXPECT_EQ(tweens.pause(carTarget()), 1);
  EXPECT_EQ(tweens.pause(carTarget()), 0);  // already paused
  EXPECT_TRUE(t.isActive());
  EXPECT_FALSE(t.isPlaying());
  tw.step(4);
  EXPECT_FLOAT_EQ(x(), 2.0f);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 6.0f);  // other targets run on
  EXPECT_EQ(tweens.count(carTarget()), 1);
  EXPECT_EQ(tweens.play(carTarget()), 1);
  EXPECT_TRUE(t.isPlaying());
  tw.step(1);
  EXPECT_FLOAT_EQ(x(), 3.0f);  // from 0.25 s on, not from the start
  t.pause();
  tw.step(2);
  t.play();
  tw.step(5);
  EXPECT_EQ(x(), 8.0f);
}

// A component with a tweened value, to be a component target.
class Gauge : public Behaviour {
 public:
  float level = 0;
};

TEST_F(TweenTest, TweenDiesSilentlyWithItsObjectOrComponent) {
  int setterCalls = 0, completions = 0;
  Transform* carTransform = &car->transform();
  tweens
      .to(carTarget(), [carTransform] { return carTransform->localPosition().x; },
          [&, carTransform](float v) {
            ++setterCalls;
            carTransform->setLocalPosition({v, 0, 0});
          },
          8, 1)
      .onComplete([&] { ++completions; });
  Gauge& gauge = other->addComponent<Gauge>();
  Gauge* g = &gauge;
  TweenRef gaugeTween = tweens.to(
      TweenTarget::of(gauge), [g] { return g->level; },
      [&, g](float v) {
        ++setterCalls;
        g->level = v;
      },
      1, 0.5f);
  gaugeTween.onComplete([&] { ++completions; });
  tw.step(1);
  EXPECT_EQ(setterCalls, 2);
  tw.log().clear();

  tw.world().destroy(*car);
  tw.world().destroy(gauge);
  tw.step(1);  // destruction happens at the end of this frame; the tweens still ran in it
  EXPECT_EQ(setterCalls, 4);
  EXPECT_FALSE(gaugeTween.isActive());  // its component is gone now
  EXPECT_EQ(tweens.count(), 0);
  tw.step(20);
  EXPECT_EQ(setterCalls, 4);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tw.log().entries().empty());
  EXPECT_EQ(tweens.kill(gaugeTween.target(), true), 0);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TweenOnAnAlreadyDestroyedTargetNeverRuns) {
  TweenTarget target = carTarget();
  tw.world().destroyImmediate(*car);
  int calls = 0;
  tweens.to(target, [&] { return ++calls, 0.0f; }, [&](float) { ++calls; }, 1, 0);
  EXPECT_EQ(tweens.count(), 0);
  EXPECT_EQ(tweens.kill(target, true), 0);
  tw.step(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, UnboundTargetLivesUntilItEnds) {
  Color tint{1, 1, 1, 1};
  tweens.to(TweenTarget{&tint}, [&] { return tint; }, [&](Color c) { tint = c; }, Color{0, 0, 0, 0}, 0.5f)
      .setEase(Ease::Linear);
  tw.step(2);
  EXPECT_FLOAT_EQ(tint.a, 0.5f);
  tw.step(2);
  EXPECT_EQ(tint, (Color{0, 0, 0, 0}));
}

TEST_F(TweenTest, CallbacksMayChainTweensThatStartNextUpdate) {
  std::vector<float> trail;
  moveCar(4, 0.25f).onComplete([&] {
    // Made during the tween stage: joins the list, first moves in the next frame.
    moveCar(8, 0.25f).onComplete([&] { trail.push_back(-1); });
  });
  for (int i = 0; i < 5; ++i) {
    tw.step(1);
    trail.push_back(x());
  }
  // Had the chained tween moved in the frame that made it, x would be 6 after two steps.
  EXPECT_EQ(trail, (std::vector<float>{2, 4, 6, -1, 8, 8}));
}

TEST_F(TweenTest, CallbacksAndSettersMayKillTweensDuringTheUpdate) {
  // The car's tween completes first in the list and kills the other's tween (later in the list)
  // and its own second tween; a setter kills its own tween with completion.
  int otherSets = 0, selfDone = 0;
  moveCar(8, 0.125f).onComplete([&] {
    EXPECT_EQ(tweens.kill(TweenTarget::of(other->transform())), 2);
  });
  Transform* o = &other->transform();
  tweens.to(TweenTarget::of(*o), [o] { return o->localPosition().x; },
            [&, o](float v) {
              ++otherSets;
              o->setLocalPosition({v, 0, 0});
            },
            8, 1);
  TweenRef self;
  self = tweens.to(TweenTarget{&selfDone}, [] { return 0.0f; },
                   [&](float) { self.kill(true); }, 1, 1);
  self.onComplete([&] { ++selfDone; });
  tweens.to(TweenTarget::of(*o), [] { return 0.0f; }, [&](float) { ++otherSets; }, 1, 1);
  tw.step(3);
  EXPECT_EQ(otherSets, 0);
  EXPECT_EQ(selfDone, 1);
  EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, KillAllInsideACallbackKeepsTweensMadeAfterIt) {
  moveCar(1, 0.125f).onComplete([&] {
    tweens.killAll();
    tweenLocalMoveX(tweens, other->transform(), 8, 1).setEase(Ease::Linear);
  });
  tweenLocalMoveY(tweens, other->transform(), 5, 1);
  tw.step(1);
  EXPECT_EQ(tweens.count(), 1);
  tw.step(1);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 1.0f);
  EXPECT_EQ(other->transform().localPosition().y, 0.0f);  // the y tween was killed before it moved
}

TEST_F(TweenTest, TimeScaleZeroFreezesEveryTween) {
  int completions = 0;
  moveCar();
  tweenLocalMoveY(tweens, other->transform(), 3, 0).onComplete([&] { ++completions; });
  tweenLocalMoveX(tweens, other->transform(), 3, 1).setDelay(0.25f).setEase(Ease::Linear);
  tw.step(1);
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_EQ(completions, 1);
  tweenScale(tweens, other->transform(), {2, 2, 2}, 0).onComplete([&] { ++completions; });
  tw.world().time().timeScale = 0;
  tw.step(10);
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_EQ(completions, 1);  // even a zero-duration tween waits
  EXPECT_EQ(other->transform().localPosition().x, 0.0f);
  tw.world().time().timeScale = 1;
  tw.step(1);
  EXPECT_FLOAT_EQ(x(), 2.0f);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(other->transform().localPosition().x, 0.0f);  // its delay is just over
  tw.step(1);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 3 * 0.125f);
}

TEST_F(TweenTest, TransformHelpersMoveTheirOwnPropertyOnly) {
  // The car sits under a parent moved by (10, 20) and scaled by 2.
  tw.build([this](World& w) {
    Object& parent = w.createObject("Parent");
    parent.transform().setLocalPosition({10, 20, 0});
    parent.transform().setLocalScale({2, 2, 1});
    car = &w.createObject("Car", &parent);
    car->transform().setLocalPosition({1, 1, 0});
  }, "Helpers");
  Transform& t = car->transform();

  tweenMoveX(tweens, t, 30, 0.25f).setEase(Ease::Linear);
  tw.step(1);
  t.setLocalPosition({t.localPosition().x, 3, 0});  // world y 26, kept by the x tween
  tw.step(1);
  EXPECT_NEAR(t.position().x, 30, 1e-4f);
  EXPECT_NEAR(t.position().y, 26, 1e-4f);

  tweenMoveY(tweens, t, 0, 0.25f);
  tw.step(2);
  EXPECT_NEAR(t.position().y, 0, 1e-4f);
  EXPECT_NEAR(t.position().x, 30, 1e-4f);

  tweenMove(tweens, t, {12, 22, 0}, 0.25f);
  tw.step(2);
  EXPECT_NEAR(t.localPosition().x, 1, 1e-5f);
  EXPECT_NEAR(t.localPosition().y, 1, 1e-5f);

  tweenLocalMoveY(tweens, t, -4, 0.25f);
  tweenLocalMoveX(tweens, t, 5, 0.25f);
  tw.step(2);
  EXPECT_EQ(t.localPosition(), (Vec3{5, -4, 0}));

  tweenLocalMove(tweens, t, {0, 0, 1}, 0.25f);
  tweenScale(tweens, t, {0.95f, 0.95f, 1}, 0.25f);
  tw.step(2);
  EXPECT_EQ(t.localPosition(), (Vec3{0, 0, 1}));
  EXPECT_EQ(t.localScale(), (Vec3{0.95f, 0.95f, 1}));
  EXPECT_EQ(tweens.count(), 0);
}

}  // namespace

TEST_F(TweenTest, ATweenMadeInTheStorageOfOneThatEndedStartsFresh) {
  // The first tween has every setting there is; it is killed mid-way, paused, during a leg
  // back, so that what it leaves in its storage is as far from a new tween's as can be.
  int firstDone = 0;
  TweenRef first = moveCar(8, 1)
                       .setEase(Ease::OutElastic, 2, 0.1f)
                       .setDelay(0.25f)
                       .setLoops(-1, LoopType::Yoyo)
                       .onComplete([&firstDone] { ++firstDone; });
  tw.step(12);  // past its delay and into its second leg
  first.pause();
  first.kill();
  tw.step(1);  // swept: its storage is free for the next one

  // The next one, with nothing set but its ends, runs as the default tween does: no delay,
  // OutQuad, one leg, playing, completing once.
  setX(0);
  int secondDone = 0;
  TweenRef second = tweenLocalMoveX(tweens, car->transform(), 4, 0.5f).onComplete([&secondDone] { ++secondDone; });
  EXPECT_TRUE(second.isPlaying());
  const float expected[] = {evaluateEase(Ease::OutQuad, 0.125f, 0.5f) * 4, evaluateEase(Ease::OutQuad, 0.25f, 0.5f) * 4,
                            evaluateEase(Ease::OutQuad, 0.375f, 0.5f) * 4, 4};
  for (float e : expected) {
    tw.step(1);
    EXPECT_FLOAT_EQ(x(), e);
  }
  EXPECT_EQ(secondDone, 1);
  EXPECT_FALSE(second.isActive());
  tw.step(4);
  EXPECT_FLOAT_EQ(x(), 4) << "it does not come back as a yoyo";
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(firstDone, 0) << "the killed tween's callback never runs, in its storage's new tween or anywhere";
  EXPECT_FALSE(first.isActive());
}
