// Refs to destroyed objects and components read as empty; reading through them logs, never crashes.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using engine::Behaviour;
using engine::Object;
using engine::Ref;

namespace {

class Payload : public Behaviour {
 public:
  int value = 42;
};

TEST(RefTest, RefToDestroyedObjectAndItsComponentsReadsEmpty) {
  testkit::TestWorld tw;
  Object* o = nullptr;
  tw.build([&](engine::World& w) {
    o = &w.createObject("Target");
    o->addComponent<Payload>();
  });
  Ref<Object> obj(o);
  Ref<Payload> comp(o->getComponent<Payload>());
  Ref<Behaviour> asBase(comp);
  EXPECT_EQ(comp->value, 42);
  tw.world().destroy(*o);
  tw.step();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(comp.get(), nullptr);

  // A new object may reuse the slot; the old ref must not see it.
  Object& fresh = tw.world().createObject("Fresh");
  fresh.addComponent<Payload>();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);

#ifdef NDEBUG
  // A release build reads a harmless stand-in and says so.
  tw.expectLog("Reference to a destroyed or unset");
  tw.log().clear();
  int v = comp->value;
  EXPECT_EQ(v, 42);
  EXPECT_EQ(tw.log().lines(engine::LogLevel::Error).size(), 1u);
#else
  // A debug build stops at the mistake.
  EXPECT_DEATH((void)comp->value, "read through an empty Ref<.*Payload.*> \\(its target was destroyed or never set\\)");
#endif
}

#ifdef NDEBUG
TEST(RefTest, EmptyRefsShareNothing) {
  // Writes through one empty ref must not be read back through it or through another one.
  testkit::TestWorld tw;
  tw.expectLog("Reference to a destroyed or unset");
  Ref<Payload> first;
  Ref<Payload> second;
  first->value = 7;
  EXPECT_EQ(first->value, 42);
  EXPECT_EQ(second->value, 42);
  Ref<Object> a;
  Ref<Object> b;
  a->setName("Written");
  a->tag = "Player";
  EXPECT_NE(b->name(), "Written");
  EXPECT_EQ(b->tag, "Untagged");
  EXPECT_EQ(a->tag, "Untagged");
  // Within one statement both stand-ins stay valid.
  first->value = second->value + 1;
  EXPECT_EQ(first->value, 42);
  tw.step();  // the frame's end frees what was handed out
  EXPECT_EQ(second->value, 42);
}
#else
TEST(RefTest, ReadingThroughAnEmptyRefStopsADebugBuild) {
  Ref<Payload> unset;
  Ref<Object> gone;
  EXPECT_DEATH(unset->value = 7, "read through an empty Ref");
  EXPECT_DEATH((void)gone->name(), "read through an empty Ref");
  EXPECT_EQ(unset.get(), nullptr);  // asking is always fine
}
#endif

TEST(RefTest, RefsCompareByTarget) {
  testkit::TestWorld tw;
  Object* a = nullptr;
  Object* b = nullptr;
  tw.build([&](engine::World& w) {
    a = &w.createObject("A");
    b = &w.createObject("B");
  });
  EXPECT_TRUE(Ref<Object>(a) == Ref<Object>(a));
  EXPECT_FALSE(Ref<Object>(a) == Ref<Object>(b));
  EXPECT_TRUE(Ref<Object>() == nullptr);
}

TEST(RefTest, RemovedComponentReadsEmptyWhileItsObjectLives) {
  testkit::TestWorld tw;
  Object* o = nullptr;
  tw.build([&](engine::World& w) {
    o = &w.createObject("Holder");
    o->addComponent<Payload>();
  });
  Ref<Payload> p(o->getComponent<Payload>());
  tw.world().destroy(*p.get());
  tw.step();
  EXPECT_FALSE(p);
  EXPECT_EQ(o->getComponent<Payload>(), nullptr);
  EXPECT_NE(tw.world().find("Holder"), nullptr);
}

}  // namespace
