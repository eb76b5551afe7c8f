// Component lookups are remembered per object: the answers must follow every change of the
// object's components (added, destroyed at the end of the frame, destroyed at once with the
// object), find derived types through their bases, and tell types apart.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace {

class Base : public engine::Behaviour {};
class Derived : public Base {};
class Other : public engine::Behaviour {};

// Looks up its siblings while it is being destroyed.
class AsksWhenDestroyed : public engine::Behaviour {
 public:
  static inline int sawDerived = -1;
  ~AsksWhenDestroyed() override { sawDerived = getComponent<Derived>() != nullptr; }
};

TEST(ComponentLookup, AnswersFollowTheComponentsOfTheObject) {
  testkit::TestWorld tw;
  engine::Object* o = nullptr;
  tw.build([&](engine::World& w) { o = &w.createObject("Thing"); });
  EXPECT_EQ(o->getComponent<Base>(), nullptr);
  EXPECT_EQ(o->getComponent<Derived>(), nullptr);
  auto& d = o->addComponent<Derived>();
  EXPECT_EQ(o->getComponent<Base>(), &d) << "a miss remembered before the add is forgotten";
  EXPECT_EQ(o->getComponent<Derived>(), &d);
  EXPECT_EQ(o->getComponent<Other>(), nullptr);
  auto& other = o->addComponent<Other>();
  EXPECT_EQ(o->getComponent<Other>(), &other);
  EXPECT_EQ(d.getComponent<Other>(), &other);
  EXPECT_EQ(o->getComponent<Base>(), &d);

  tw.world().destroy(d);
  EXPECT_EQ(o->getComponent<Base>(), &d) << "destruction waits for the end of the frame";
  tw.step();
  EXPECT_EQ(o->getComponent<Base>(), nullptr);
  EXPECT_EQ(o->getComponent<Derived>(), nullptr);
  EXPECT_EQ(o->getComponent<Other>(), &other);

  auto& second = o->addComponent<Derived>();
  EXPECT_EQ(o->getComponent<Base>(), &second);
}

TEST(ComponentLookup, ADestructorAskingForASiblingFindsNoneAlreadyGone) {
  testkit::TestWorld tw;
  engine::Object* o = nullptr;
  tw.build([&](engine::World& w) { o = &w.createObject("Thing"); });
  o->addComponent<Derived>();
  o->addComponent<AsksWhenDestroyed>();
  EXPECT_NE(o->getComponent<Derived>(), nullptr);  // remembered now
  AsksWhenDestroyed::sawDerived = -1;
  tw.world().destroyImmediate(*o);
  EXPECT_EQ(AsksWhenDestroyed::sawDerived, 0) << "the earlier component went first and is not found";
}

}  // namespace
