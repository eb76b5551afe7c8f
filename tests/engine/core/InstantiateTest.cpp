// A copy made by instantiate() is whole on its own: the references its components hold to
// objects and components inside the copied subtree mean the copy's own parts, at any depth;
// references to anything outside it still mean what they meant. A copy made again in the
// storage of a destroyed one is as new as any.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CoreComponents.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace {

using engine::Behaviour;
using engine::Object;
using engine::Ref;
using engine::World;

/// Counts the frames it is driven in.
class Spinner : public Behaviour {
 public:
  int turns = 0;
  static void reflect(engine::Fields<Spinner>&) {}
};

/// Drives its parts each frame: moves its wheel one unit along x and turns its spinner.
class Rig : public Behaviour {
 public:
  Ref<Object> wheel;
  Ref<Spinner> spinner;
  std::vector<Ref<Object>> lights;
  std::vector<Ref<Spinner>> spinners;
  Ref<Object> ground;  // outside the rig
  Ref<Rig> self;
  void onFrame() override {
    if (Object* w = wheel.get()) w->transform().setLocalPosition(w->transform().localPosition() + engine::Vec3{1, 0, 0});
    if (Spinner* s = spinner.get()) ++s->turns;
  }
  static void reflect(engine::Fields<Rig>& f) {
    f.field("wheel", &Rig::wheel)
        .field("spinner", &Rig::spinner)
        .field("lights", &Rig::lights)
        .field("spinners", &Rig::spinners)
        .field("ground", &Rig::ground)
        .field("self", &Rig::self);
  }
};

TEST(Instantiate, EachCopyDrivesItsOwnPartsAfterTheOriginalIsGone) {
  engine::registerCoreComponents(engine::TypeRegistry::get());
  engine::TypeRegistry::get().add<Spinner, Behaviour>("InstantiateSpinner");
  engine::TypeRegistry::get().add<Rig, Behaviour>("InstantiateRig");

  testkit::TestWorld tw;
  Rig* original = nullptr;
  Object* ground = nullptr;
  tw.build([&](World& w) {
    ground = &w.createObject("Ground");
    Object& car = w.createObject("Car");
    Object& wheel = w.createObject("Wheel", &car);
    Object& axle = w.createObject("Axle", &wheel);  // two levels down
    Spinner& spinner = axle.addComponent<Spinner>();
    original = &car.addComponent<Rig>();
    original->wheel = &wheel;
    original->spinner = &spinner;
    original->lights = {&wheel, &axle, ground};
    original->spinners = {&spinner, nullptr};
    original->ground = ground;
    original->self = original;
  });

  Object& a = tw.world().instantiate(original->object(), {10, 0, 0});
  Object& b = tw.world().instantiate(original->object(), {20, 0, 0});
  tw.world().destroy(original->object());
  tw.step(3);

  for (Object* copy : {&a, &b}) {
    SCOPED_TRACE(copy->transform().position().x);
    Rig* rig = copy->getComponent<Rig>();
    ASSERT_NE(rig, nullptr);
    Object* wheel = copy->child(0);
    Object* axle = wheel->child(0);
    Spinner* spinner = axle->getComponent<Spinner>();
    EXPECT_EQ(rig->wheel.get(), wheel);
    EXPECT_EQ(rig->spinner.get(), spinner);
    EXPECT_EQ(rig->self.get(), rig);
    ASSERT_EQ(rig->lights.size(), 3u);
    EXPECT_EQ(rig->lights[0].get(), wheel);
    EXPECT_EQ(rig->lights[1].get(), axle);
    EXPECT_EQ(rig->lights[2].get(), ground) << "outside the copy: left alone";
    EXPECT_EQ(rig->ground.get(), ground);
    ASSERT_EQ(rig->spinners.size(), 2u);
    EXPECT_EQ(rig->spinners[0].get(), spinner);
    EXPECT_EQ(rig->spinners[1].get(), nullptr);
    // Three frames each, driven by its own rig only.
    EXPECT_EQ(spinner->turns, 3);
    EXPECT_FLOAT_EQ(wheel->transform().localPosition().x, 3);
  }
  EXPECT_EQ(tw.world().find("Ground"), ground);
}

/// Configuration (`level`, `part`) and what it does in play (its steps, its level rising).
class Glow : public Behaviour {
 public:
  float level = 1;
  Ref<Object> part;
  int created = 0, enabled = 0, started = 0, frames = 0;
  void onCreate() override { ++created; }
  void onEnable() override { ++enabled; }
  void onStart() override { ++started; }
  void onFrame() override {
    ++frames;
    level += 1;
  }
  static void reflect(engine::Fields<Glow>& f) { f.field("level", &Glow::level).field("part", &Glow::part); }
};

TEST(Instantiate, ACopyMadeAgainInADestroyedCopysStorageIsNewInEveryWay) {
  engine::registerCoreComponents(engine::TypeRegistry::get());
  engine::TypeRegistry::get().add<Spinner, Behaviour>("InstantiateSpinner");
  engine::TypeRegistry::get().add<Glow, Behaviour>("InstantiateGlow");

  testkit::TestWorld tw;
  Glow* original = nullptr;
  tw.build([&](World& w) {
    Object& effect = w.createObject("Effect");
    Object& spark = w.createObject("Spark", &effect);
    spark.addComponent<Spinner>();
    original = &effect.addComponent<Glow>();
    original->part = &spark;
    effect.setActive(false);  // a template: never runs itself
  });
  World& w = tw.world();
  w.prepareCopies(original->object(), 1);
  EXPECT_EQ(original->created, 0) << "preparing runs no step of the original";

  // Three rounds: a copy plays, is destroyed, and the next one is made.
  const Object* storage = nullptr;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    original->level = static_cast<float>(10 * (round + 1));  // the configuration changes between copies
    Object& copy = w.instantiate(original->object(), {0, 0, 0});
    copy.setActive(true);
    if (storage) {
      EXPECT_EQ(&copy, storage) << "made in the kept storage";
    }
    storage = &copy;
    Glow* glow = copy.getComponent<Glow>();
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(copy.childCount(), 1);
    Object* spark = copy.child(0);
    EXPECT_EQ(spark->name(), "Spark");
    EXPECT_EQ(glow->part.get(), spark) << "its reference means its own part";
    EXPECT_EQ(spark->getComponent<Spinner>()->turns, 0);
    EXPECT_EQ(glow->level, static_cast<float>(10 * (round + 1))) << "the original's configuration, not the last use's";
    EXPECT_EQ(glow->created, 1);
    EXPECT_EQ(glow->enabled, 1);
    EXPECT_EQ(glow->frames, 0);
    tw.step(3);
    EXPECT_EQ(glow->started, 1);
    EXPECT_EQ(glow->frames, 3);
    spark->getComponent<Spinner>()->turns = 99;
    copy.transform().setLocalScale({5, 5, 5});

    Ref<Object> copyRef(copy), sparkRef(spark);
    Ref<Glow> glowRef(glow);
    w.destroy(copy);
    tw.step(1);
    EXPECT_FALSE(copyRef) << "references to a destroyed copy read as empty, kept or not";
    EXPECT_FALSE(sparkRef);
    EXPECT_FALSE(glowRef);
    EXPECT_EQ(w.allObjects().size(), 2u) << "a kept copy is no object of the world";
  }

  // The original changes shape (a second component on its part): the kept copy no longer fits
  // and the next copy is made afresh, whole.
  original->part->addComponent<Spinner>();
  Object& changed = w.instantiate(original->object(), {0, 0, 0});
  EXPECT_EQ(changed.child(0)->getComponents<Spinner>().size(), 2u);
  EXPECT_EQ(changed.transform().localScale().x, 1) << "nothing of the last use";
  EXPECT_EQ(changed.getComponent<Glow>()->part.get(), changed.child(0));
}

}  // namespace
