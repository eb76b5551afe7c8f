// Particle systems: bursts, continuous emission, motion and blending over life, stop and
// replay, and destroying the object once the last particle has died.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "support/TestWorld.h"

using namespace engine;
using testkit::TestWorld;

namespace {

struct Fx {
  TestWorld tw;
  Ref<ParticleSystem> ps;
  Ref<Object> obj;
  template <class F>
  explicit Fx(F configure) {
    tw.build([&](World& w) {
      Object& o = w.createObject("Sparks");
      obj = o;
      o.transform().setLocalPosition({1, 2, 0});
      auto& p = o.addComponent<ParticleSystem>();
      configure(p);
      ps = p;
    });
  }
};

}  // namespace

TEST(ParticleSystem, ABurstLivesItsLifetimeAndKeepsTheSystemPlaying) {
  Fx fx([](ParticleSystem& p) {
    p.burstCount = 5;
    p.rateOverTime = 0;
    p.duration = 0.5f;
    p.startLifetime = 1;
  });
  EXPECT_EQ(fx.ps->particleCount(), 5);  // played when its object started
  fx.tw.run(0.6f);
  EXPECT_FALSE(fx.ps->isEmitting());
  EXPECT_TRUE(fx.ps->isPlaying());  // emission over, particles alive
  EXPECT_EQ(fx.ps->particleCount(), 5);
  fx.tw.run(0.45f);
  EXPECT_EQ(fx.ps->particleCount(), 0);
  EXPECT_FALSE(fx.ps->isPlaying());
  // Played again, it bursts again.
  fx.ps->play();
  EXPECT_EQ(fx.ps->particleCount(), 5);
}

TEST(ParticleSystem, ContinuousEmissionFollowsTheRateAndLoops) {
  {
    Fx fx([](ParticleSystem& p) {
      p.rateOverTime = 20;
      p.duration = 1;
      p.startLifetime = 5;
    });
    fx.tw.run(1.5f);
    EXPECT_NEAR(fx.ps->particleCount(), 20, 1);
  }
  {
    Fx fx([](ParticleSystem& p) {
      p.rateOverTime = 0;
      p.burstCount = 3;
      p.looping = true;
      p.duration = 0.5f;
      p.startLifetime = 10;
    });
    fx.tw.run(1.1f);  // bursts at 0, 0.5 and 1.0
    EXPECT_EQ(fx.ps->particleCount(), 9);
    EXPECT_TRUE(fx.ps->isEmitting());
  }
  {
    Fx fx([](ParticleSystem& p) {
      p.rateOverTime = 100000;
      p.maxParticles = 50;
      p.startLifetime = 10;
    });
    fx.tw.step(3);
    EXPECT_EQ(fx.ps->particleCount(), 50);
  }
}

TEST(ParticleSystem, ParticlesMoveUpTheConeAndBlendSizeAndColour) {
  Fx fx([](ParticleSystem& p) {
    p.burstCount = 4;
    p.rateOverTime = 0;
    p.spreadAngle = 0;
    p.startSpeed = 2;
    p.startLifetime = 1;
    p.startSize = 1;
    p.endSize = 0;
    p.startColor = {1, 0, 0, 1};
    p.endColor = {0, 0, 1, 0};
  });
  fx.tw.run(0.5f);
  for (const Particle& p : fx.ps->particles()) {
    EXPECT_NEAR(p.position.x, 1, 1e-4f);
    EXPECT_NEAR(p.position.y, 3, 0.02f);  // 2 units/s up for 0.5 s from y = 2
    EXPECT_NEAR(p.size, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
  }
  // Turned a quarter to the left, the cone points along -x; gravity bends it down.
  Fx turned([](ParticleSystem& p) {
    p.burstCount = 1;
    p.rateOverTime = 0;
    p.spreadAngle = 0;
    p.startSpeed = 2;
    p.gravity = 4;
    p.startLifetime = 2;
  });
  turned.obj->transform().setLocalRotation(90);
  turned.ps->clear();
  turned.ps->play();
  turned.tw.run(0.5f);
  const Particle& q = turned.ps->particles().at(0);
  EXPECT_NEAR(q.position.x, 0, 0.02f);
  EXPECT_LT(q.position.y, 1.6f);
}

TEST(ParticleSystem, StopEndsPlayingAtOnceAndLetsParticlesDieOut) {
  Fx fx([](ParticleSystem& p) {
    p.looping = true;
    p.rateOverTime = 10;
    p.burstCount = 2;
    p.startLifetime = 0.5f;
  });
  fx.tw.run(0.3f);
  int n = fx.ps->particleCount();
  EXPECT_GT(n, 2);
  fx.ps->stop();
  EXPECT_FALSE(fx.ps->isPlaying());
  fx.tw.run(0.1f);
  EXPECT_EQ(fx.ps->particleCount(), n);  // no new ones, none gone yet
  fx.tw.run(0.5f);
  EXPECT_EQ(fx.ps->particleCount(), 0);
  fx.ps->object().setActive(false);  // disabling clears; enabling plays on awake again
  fx.ps->object().setActive(true);
  EXPECT_TRUE(fx.ps->isPlaying());
  EXPECT_EQ(fx.ps->particleCount(), 2);
}

TEST(ParticleSystem, DestroyOnStopRemovesTheObjectAfterTheLastParticle) {
  Fx fx([](ParticleSystem& p) {
    p.burstCount = 3;
    p.rateOverTime = 0;
    p.duration = 0.2f;
    p.startLifetime = 0.5f;
    p.destroyOnStop = true;
  });
  fx.tw.run(0.4f);
  EXPECT_TRUE(fx.obj);  // emission over, particles still alive
  fx.tw.run(0.2f);
  EXPECT_FALSE(fx.obj);

  // Stopped by hand, it goes as soon as its particles have.
  Fx byHand([](ParticleSystem& p) {
    p.looping = true;
    p.burstCount = 1;
    p.startLifetime = 0.3f;
    p.destroyOnStop = true;
  });
  byHand.tw.run(1.0f);
  EXPECT_TRUE(byHand.obj);  // looping: never on its own
  byHand.ps->stop();
  byHand.tw.run(0.35f);
  EXPECT_FALSE(byHand.obj);

  // Never played: it stays.
  Fx idle([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.destroyOnStop = true;
  });
  idle.tw.run(1.0f);
  EXPECT_TRUE(idle.obj);
}

TEST(ParticleSystem, APaletteGivesEachParticleOneOfItsColoursOverTheBlend) {
  const std::vector<Color> palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  Fx fx([&](ParticleSystem& p) {
    p.burstCount = 60;
    p.rateOverTime = 0;
    p.startLifetime = 2;
    p.startColor = {1, 1, 1, 1};
    p.endColor = {0.5f, 0.5f, 0.5f, 0};
    p.palette.assign(palette.begin(), palette.end());
  });
  fx.tw.run(1.0f);  // half-way through their lives: half the colour, half the alpha
  int seen[3] = {0, 0, 0};
  for (const Particle& p : fx.ps->particles()) {
    int match = -1;
    for (int k = 0; k < 3; ++k) {
      const Color want{palette[k].r * 0.75f, palette[k].g * 0.75f, palette[k].b * 0.75f, 0.5f};
      if (std::abs(p.color.r - want.r) < 0.02f && std::abs(p.color.g - want.g) < 0.02f &&
          std::abs(p.color.b - want.b) < 0.02f && std::abs(p.color.a - want.a) < 0.02f)
        match = k;
    }
    ASSERT_GE(match, 0) << p.color.r << " " << p.color.g << " " << p.color.b << " " << p.color.a;
    ++seen[match];
  }
  for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 5) << "colour " << k << " is among the particles";
}
