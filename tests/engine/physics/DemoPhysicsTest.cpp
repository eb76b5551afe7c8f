// The demo scene's physics corner, headless: drag the sprite into the zone (it chimes), click
// the burst sprite (it bursts), and the UI button still takes its own presses.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "app/demo/DemoScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/PointerRouter.h"

using namespace engine;
using physicstest::px;

TEST(DemoPhysics, DragIntoTheZoneChimesAndAClickBursts) {
  testkit::TestWorld tw;
  demo::DemoOptions opt;
  opt.fontPath = std::string(CARWASH_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf";
  tw.build([&](World& w) { demo::buildDemoScene(w, opt); }, "Demo");
  Object* drag = tw.world().find("Drag Me");
  Object* zone = tw.world().find("Chime Zone");
  Object* burst = tw.world().find("Burst Button");
  ASSERT_TRUE(drag && zone && burst);
  auto* chime = zone->getComponent<AudioSource>();
  ASSERT_TRUE(chime->clip) << "the chime comes from the assets folder";
  EXPECT_FALSE(chime->isPlaying());

  Vec2 from = px(-2, -1.5f), mid = px(-0.5f, -1.5f), to = px(1, -1.2f);
  tw.mouseDown(from.x, from.y);
  tw.mouseMove(mid.x, mid.y);
  tw.mouseMove(to.x, to.y);
  EXPECT_NEAR(drag->transform().position().x, 1, 1e-3f);
  EXPECT_NEAR(drag->transform().position().y, -1.2f, 1e-3f);
  tw.mouseUp(to.x, to.y);
  EXPECT_EQ(tw.log().count("Zone entered by Drag Me"), 1);
  EXPECT_TRUE(chime->isPlaying());

  Vec2 b = px(-6, -2);
  tw.mouseDown(b.x, b.y);
  tw.mouseUp(b.x, b.y);
  EXPECT_TRUE(tw.log().contains("Burst"));
  EXPECT_GT(burst->getComponent<ParticleSystem>()->particleCount(), 0);
  tw.run(1.0f);
  EXPECT_EQ(burst->getComponent<ParticleSystem>()->particleCount(), 0);

  // Dragged out again: the zone hears it leave.
  Vec2 away = px(-2, 0);
  Vec2 now = px(1, -1.2f);
  tw.mouseDown(now.x, now.y);
  tw.mouseMove(away.x, away.y);
  tw.mouseUp(away.x, away.y);
  EXPECT_EQ(tw.log().count("Zone left by Drag Me"), 1);
  EXPECT_TRUE(tw.log().lines(LogLevel::Error).empty());
}
