// Sorting layers belong to a world and its current scene: a new world, and each scene load,
// start from Default alone; a scene that fails to load leaves the running scene's layers.
#include <gtest/gtest.h>

#include "engine/render/SortingLayers.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

void registerScenes(World& w) {
  w.registerScene("WithDrag", [](World& world) {
    SortingLayers::of(world).add("Drag", 10);
    world.createObject("Held");
    return true;
  });
  w.registerScene("Plain", [](World& world) {
    world.createObject("Floor");
    return true;
  });
  w.registerScene("Broken", [](World& world) {
    SortingLayers::of(world).add("Half", 3);
    return false;
  });
}

TEST(SortingLayers, BelongToTheWorldAndToItsCurrentScene) {
  {
    testkit::TestWorld first;
    first.expectLog("Scene 'Broken' failed to load");
    registerScenes(first.world());
    ASSERT_TRUE(first.world().loadSceneNow("WithDrag"));
    EXPECT_TRUE(SortingLayers::of(first.world()).exists("Drag"));
    EXPECT_EQ(SortingLayers::of(first.world()).order("Drag"), 10);

    ASSERT_FALSE(first.world().loadSceneNow("Broken"));  // the running scene keeps its layers
    EXPECT_TRUE(SortingLayers::of(first.world()).exists("Drag"));
    EXPECT_FALSE(SortingLayers::of(first.world()).exists("Half"));

    ASSERT_TRUE(first.world().loadSceneNow("Plain"));
    EXPECT_FALSE(SortingLayers::of(first.world()).exists("Drag"));
    EXPECT_TRUE(SortingLayers::of(first.world()).exists("Default"));

    first.world().loadScene("WithDrag");  // a load at a frame's end too
    first.step();
    EXPECT_TRUE(SortingLayers::of(first.world()).exists("Drag"));
  }
  testkit::TestWorld second;
  second.expectLog("Unknown sorting layer 'Drag' is drawn as Default");
  EXPECT_FALSE(SortingLayers::of(second.world()).exists("Drag"));
  second.log().clear();
  EXPECT_EQ(SortingLayers::of(second.world()).order("Drag"), 0);
  EXPECT_EQ(second.log().lines(LogLevel::Warning), (std::vector<std::string>{"Unknown sorting layer 'Drag' is drawn as Default"}));

  // Two worlds side by side do not see each other's layers.
  testkit::TestWorld third;
  registerScenes(third.world());
  ASSERT_TRUE(third.world().loadSceneNow("WithDrag"));
  EXPECT_TRUE(SortingLayers::of(third.world()).exists("Drag"));
  EXPECT_FALSE(SortingLayers::of(second.world()).exists("Drag"));
}

}  // namespace
