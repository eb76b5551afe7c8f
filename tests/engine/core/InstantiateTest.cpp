// A copy made by instantiate() is whole on its own: the references its components hold to
// objects and components inside the copied subtree mean the copy's own parts, at any depth;
// references to anything outside it still mean what they meant.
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

}  // namespace
