/*
 * Checks that world and local positions convert both ways through a turned and scaled parent, that
 * children can be read and reordered by index, and that switching off a parent reaches its child.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using engine::Vec3;

namespace {

// Compares within a tolerance, since turning by 90 degrees in floats leaves tiny remainders where
// exact zeros are expected.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPositionThroughScaledRotatedParents) {
  testkit::TestWorld tw;
  engine::Object *parent = nullptr, *child = nullptr;
  tw.build([&](engine::World& w) {
    parent = &w.createObject("P");
    child = &w.createObject("C", parent);
  });
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalScale({2, 2, 1});
  parent->transform().setLocalRotation(90);
  child->transform().setLocalPosition({1, 0, 0});
  // Scale, then turn, then offset: (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
  expectNear(child->transform().position(), {10, 2, 0});
  child->transform().setPosition({0, 0, 0});
  // The inverse: (0, 0) less the parent's (10, 0) is (-10, 0), turned back (0, 10), halved (0, 5).
  expectNear(child->transform().localPosition(), {0, 5, 0});
  expectNear(child->transform().position(), {0, 0, 0});
  EXPECT_FLOAT_EQ(child->transform().lossyScale().x, 2);
  child->transform().setParent(nullptr);
  // Detaching keeps the world position, so the local (0, 5, 0) can't simply be carried over.
  expectNear(child->transform().position(), {0, 0, 0});
  EXPECT_EQ(parent->childCount(), 0);
}

TEST(TransformTest, ChildrenKeepTheirOrderAndBadIndexesAreLogged) {
  testkit::TestWorld tw;
  // Undeclared, this logged line would itself fail the test.
  tw.expectLog("Root has no child at index 3");
  engine::Object* root = nullptr;
  tw.build([&](engine::World& w) {
    root = &w.createObject("Root");
    for (const char* n : {"a", "b", "c"}) w.createObject(n, root);
  });
  EXPECT_EQ(root->child(0)->name(), "a");
  EXPECT_EQ(root->child(2)->name(), "c");
  EXPECT_EQ(root->child(3), nullptr);
  EXPECT_TRUE(tw.log().contains("Root has no child at index 3"));
  root->child(2)->transform().setSiblingIndex(0);
  EXPECT_EQ(root->child(0)->name(), "c");
}

TEST(TransformTest, ActiveInHierarchyFollowsAncestors) {
  testkit::TestWorld tw;
  engine::Object *a = nullptr, *b = nullptr;
  tw.build([&](engine::World& w) {
    a = &w.createObject("A");
    b = &w.createObject("B", a);
  });
  a->setActive(false);
  // The child's own flag stays set; only the combined state changes.
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(b->activeInHierarchy());
}

}  // namespace
