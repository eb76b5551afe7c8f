// Trigger enter and exit as 2D colliders move across each other, and what switching a collider
// off or destroying it inside a trigger delivers.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"

using namespace engine;
using namespace physicstest;
using testkit::TestWorld;
using Events = std::vector<std::string>;

namespace {

struct Zone {
  TestWorld tw;
  Object *zone = nullptr, *a = nullptr, *b = nullptr;
  Zone() {
    tw.build([&](World& w) {
      zone = &addBox(w, "Zone", {0, 0}, {2, 2}, true);
      a = &addBox(w, "A", {-5, 0}, {0.5f, 0.5f});
      b = &addBox(w, "B", {5, 0}, {0.5f, 0.5f});
    });
    tw.step();
  }
  void moveTo(Object& o, float x, float y = 0) {
    o.transform().setLocalPosition({x, y, 0});
    tw.step();
  }
};

}  // namespace

TEST(Triggers, TwoCollidersEnteringGiveTwoEntersAndLeavingGivesExits) {
  Zone z;
  EXPECT_TRUE(rec(*z.zone).events.empty());
  z.moveTo(*z.a, -0.5f);
  z.moveTo(*z.b, 0.5f);
  EXPECT_EQ(rec(*z.zone).events, (Events{"enter A", "enter B"}));
  EXPECT_EQ(rec(*z.a).events, (Events{"enter Zone"}));
  EXPECT_EQ(rec(*z.b).events, (Events{"enter Zone"}));
  // Moving inside the zone changes nothing.
  z.moveTo(*z.a, 0.1f, 0.6f);
  z.tw.step(5);
  EXPECT_EQ(rec(*z.zone).events.size(), 2u);
  z.moveTo(*z.a, -5);
  EXPECT_EQ(rec(*z.zone).events.back(), "exit A");
  EXPECT_EQ(rec(*z.a).events, (Events{"enter Zone", "exit Zone"}));
  // Both at once in the same frame.
  z.a->transform().setLocalPosition({0, 0, 0});
  z.b->transform().setLocalPosition({5, 0, 0});
  z.tw.step();
  EXPECT_EQ(rec(*z.zone).events, (Events{"enter A", "enter B", "exit A", "exit B", "enter A"}));
}

TEST(Triggers, TheZoneMovingOverStillCollidersAndGrowingByScaleCount) {
  Zone z;
  z.moveTo(*z.zone, -4.5f);  // the zone moves onto A
  EXPECT_EQ(rec(*z.a).events, (Events{"enter Zone"}));
  // Scaling rebuilds the shape: no exit and re-enter while A stays inside...
  z.zone->transform().setLocalScale({1.2f, 1.2f, 1});
  z.tw.step(2);
  EXPECT_EQ(rec(*z.a).events, (Events{"enter Zone"}));
  // ...and a zone scaled up far enough reaches B.
  z.moveTo(*z.zone, 0);
  z.zone->transform().setLocalScale({5, 1, 1});
  z.tw.step();
  EXPECT_EQ(rec(*z.zone).events, (Events{"enter A", "exit A", "enter A", "enter B"}));
}

TEST(Triggers, SolidCollidersOverlappingGiveNoEvents) {
  Zone z;
  z.moveTo(*z.a, 5);  // onto B; neither is a trigger
  EXPECT_TRUE(rec(*z.a).events.empty());
  EXPECT_TRUE(rec(*z.b).events.empty());
  EXPECT_TRUE(z.tw.world().service<Physics2D>().touching(*z.a->getComponent<Collider2D>(), *z.b->getComponent<Collider2D>()));
}

TEST(Triggers, SwitchingOffOrDestroyingInsideGivesItsExitOnce) {
  Zone z;
  z.moveTo(*z.a, 0);
  z.moveTo(*z.b, 0.3f);
  auto* boxA = z.a->getComponent<BoxCollider2D>();
  boxA->setEnabled(false);
  // At once, to both objects (A's recorder is still live).
  EXPECT_EQ(rec(*z.zone).events, (Events{"enter A", "enter B", "exit A"}));
  EXPECT_EQ(rec(*z.a).events, (Events{"enter Zone", "exit Zone"}));
  z.tw.step(3);
  EXPECT_EQ(rec(*z.zone).count("exit A"), 1);
  boxA->setEnabled(true);  // back on, still inside: enters again
  z.tw.step();
  EXPECT_EQ(rec(*z.zone).count("enter A"), 2);

  // Destroying B inside: one exit, delivered while B is still whole.
  z.tw.world().destroy(*z.b);
  z.tw.step(3);
  EXPECT_EQ(rec(*z.zone).count("exit B"), 1);

  // Deactivating the zone's own object: the zone's recorder is off by then; A hears the exit.
  z.zone->setActive(false);
  EXPECT_EQ(rec(*z.a).events.back(), "exit Zone");
  z.tw.step(2);
  EXPECT_EQ(rec(*z.a).count("exit Zone"), 2);
  EXPECT_EQ(z.tw.world().service<Physics2D>().colliderCount(), 1);
}

namespace {
/// Switches another collider off from inside its enter handler.
struct Switcher : Behaviour {
  Ref<Collider2D> victim;
  int enters = 0;
  void onTriggerEnter(Collider2D&) override {
    ++enters;
    if (auto* v = victim.get()) v->setEnabled(false);
  }
};
}  // namespace

TEST(Triggers, AHandlerSwitchingAColliderOffMidDeliveryIsSafe) {
  Zone z;
  auto& sw = z.zone->addComponent<Switcher>();
  sw.victim = z.b->getComponent<Collider2D>();
  z.a->transform().setLocalPosition({0, 0, 0});
  z.b->transform().setLocalPosition({0.2f, 0, 0});
  z.tw.step();
  // A's enter switched B off before B's enter could be delivered: B never entered, never exits.
  EXPECT_EQ(sw.enters, 1);
  EXPECT_EQ(rec(*z.zone).events, (Events{"enter A"}));
  EXPECT_TRUE(rec(*z.b).events.empty());
}

TEST(Triggers, CirclesAndOffsetsFollowTheLossyScale) {
  TestWorld tw;
  Object *zone = nullptr, *ball = nullptr;
  tw.build([&](World& w) {
    Object& parent = w.createObject("Parent");
    parent.transform().setLocalScale({2, 2, 1});
    zone = &w.createObject("Zone", &parent);
    auto& c = zone->addComponent<CircleCollider2D>();
    c.radius = 0.5f;  // 1 world unit under the parent's scale
    c.offset = {1, 0};  // centre at world x = 2
    c.isTrigger = true;
    zone->addComponent<Recorder>();
    ball = &addBox(w, "Ball", {3.5f, 0}, {0.2f, 0.2f});
  });
  tw.step();
  EXPECT_TRUE(rec(*zone).events.empty());  // 3.4 is beyond 2 + 1
  ball->transform().setLocalPosition({2.8f, 0, 0});
  tw.step();
  EXPECT_EQ(rec(*zone).events, (Events{"enter Ball"}));
  auto& phys = tw.world().service<Physics2D>();
  EXPECT_EQ(phys.overlapPoint({2.9f, 0}), zone->getComponent<Collider2D>());
  EXPECT_EQ(phys.overlapPoint({3.1f, 0}), nullptr);
  EXPECT_TRUE(zone->getComponent<Collider2D>()->overlapPoint({1.1f, 0}));
  EXPECT_FALSE(zone->getComponent<Collider2D>()->overlapPoint({0.9f, 0}));
}
