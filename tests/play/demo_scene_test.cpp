// The demo scene as data: a replayed drag into the trigger zone chimes, a click bursts particles,
// and the painted quad's texture changes from frame to frame.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLibrary.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputScript.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

TEST(DemoScene, ReplayedDragChimesAndClickBursts) {
  testkit::TestWorld tw;
  // The decoder is in place before the scene loads, so images read during loading can already be
  // decoded.
  tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
  tw.world().service<engine::SceneLibrary>().install(std::string(CARWASH_SOURCE_DIR) + "/assets");
  ASSERT_TRUE(tw.world().loadSceneNow("Demo")) << ::testing::PrintToString(tw.log().lines());

  std::ifstream in(std::string(CARWASH_SOURCE_DIR) + "/tests/play/demo_scene.replay");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<engine::TimedInputEvent> events;
  std::string error;
  ASSERT_TRUE(engine::parseInputScript(text.str(), events, error)) << error;
  // Scheduled before the first step, so the replay and the frames counted below start together.
  tw.platform().schedule(events);

  engine::Object* painted = tw.world().find("Painted Mesh");
  ASSERT_NE(painted, nullptr);
  // This handle is held to the end, so the last check compares one texture with its own earlier
  // content and needs the painter to write into it in place.
  auto tex = painted->getComponent<engine::MeshRenderer>()->material->getTexture("_MainTex");
  ASSERT_TRUE(tex);
  tw.step(2);
  // A copy of the pixels, which later painting leaves unchanged.
  const std::vector<engine::Color32> early = tex->getPixels32();

  // 45 is 2 * 16 + 13, so the stripes end 13 frames out of phase with the copy; after 48 they
  // would match it again and the last check would fail. The drag and the click must both fall
  // within these frames.
  tw.step(45);  // not a multiple of the stripes' 16-frame period
  EXPECT_TRUE(tw.log().contains("Zone entered by Drag Me"));
  EXPECT_TRUE(tw.log().contains("Burst"));
  EXPECT_FALSE(tw.log().contains("Zone left by Drag Me")) << "the sponge was dropped inside the zone";
  auto* zoneSound = tw.world().find("Chime Zone")->getComponent<engine::AudioSource>();
  ASSERT_TRUE(zoneSound->clip);
  EXPECT_GT(zoneSound->clip->length(), 0.0f);
  // Some particles must still be alive at this frame, so a longer step or a shorter particle
  // lifetime can empty the list even though the burst was logged.
  EXPECT_FALSE(tw.world().find("Burst Button")->getComponent<engine::ParticleSystem>()->particles().empty());
  EXPECT_TRUE(tex->getPixels32() != early) << "the painter rewrites its texture every frame";
}

}  // namespace
