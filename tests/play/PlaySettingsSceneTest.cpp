// The grown-ups' play settings in the shipped scenes. Reduced motion: the exit popup slides in
// without springing past its place, the praise's star grows without overshooting, and the
// confetti is replaced by one still glow. Hints by shape: padlocks on the activity buttons not
// lit yet, a ring round the lit one. Each case runs with the setting off first, to show what the
// setting changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/SceneLibrary.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "game/flow/PlaySettings.h"
#include "game/workshop/GeneralFunctions.h"
#include "support/TestWorld.h"
#include "support/GameLogs.h"

namespace {

// Builds a test world of its own, loads a shipped scene into it with one play setting off or on,
// and steps it for a while before a test touches it. Each test makes a new one per pass of its
// loop, so the pass with the setting on takes nothing over from the pass with it off. The motion
// tests then start an effect and step frame by frame, keeping the extreme value seen, because an
// overshoot shows only in passing frames and is gone by the end.
struct Scene {
  Scene(const char* name, bool on, const char* setting = PlaySettings::kReducedMotion) {
    tw.allowLog(testkit::kCanvasStrokeWarning);
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
    tw.world().prefs().setInt("FirstTimeGamePlay", 1);
    tw.world().prefs().setInt("ConsentSet", 0);
    // Stored before the scene loads, so that whatever reads the setting while loading already
    // finds it.
    PlaySettings::set(tw.world(), setting, on ? 1 : 0);
    ok = tw.world().loadSceneNow(name);
    tw.step(30);
  }
  testkit::TestWorld tw;
  // The result of the load is kept for the test to check, as gtest's ASSERT macros cannot be used
  // in a constructor.
  bool ok = false;
};

TEST(ReducedMotion, TheExitPopupSlidesInWithoutSpringingPastItsPlace) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full motion");
    Scene s("MainMenu", reduced);
    ASSERT_TRUE(s.ok);
    s.tw.queue({engine::InputEvent::Back, 0, {}});
    engine::Object* panel = nullptr;
    // Starts far above any real position, so the first one measured replaces it.
    float least = 1e9f;
    for (int f = 0; f < 90; ++f) {
      s.tw.step();
      // The popup is looked up anew each frame until it is found; from then on the same panel is
      // followed.
      if (!panel) panel = s.tw.world().find("Exit Popup") ? s.tw.world().find("Exit Popup")->child(1) : nullptr;
      // Past its place means below x = 0 here: a panel that swings to -0.6 and returns to 0 leaves
      // -0.6, which only the full-motion pass accepts.
      if (panel) least = std::min(least, panel->transform().position().x);
    }
    ASSERT_NE(panel, nullptr) << "the back key opened the exit popup";
    EXPECT_NEAR(panel->transform().position().x, 0.0f, 0.01f) << "in its place at the end";
    if (reduced)
      EXPECT_GE(least, -0.001f) << "never past its place";
    else
      EXPECT_LT(least, -0.5f) << "the full-motion entry springs past its place and back";
  }
}

TEST(ReducedMotion, ThePraiseIsAStillGlowAndAStarThatDoesNotOvershoot) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full motion");
    Scene s("Workshop", reduced);
    ASSERT_TRUE(s.ok);
    GeneralFunctions* gf = GeneralFunctions::instance(s.tw.world()).get();
    ASSERT_NE(gf, nullptr);
    const size_t before = s.tw.world().allObjects().size();
    gf->yahoo();
    s.tw.step();
    // The copy the praise made, and its star.
    engine::ParticleSystem* praise = nullptr;
    // Only a playing effect without a parent counts, which leaves out those sitting inside other
    // objects; if several match, the last one is taken.
    for (engine::Object* o : s.tw.world().allObjects())
      if (auto* ps = o->getComponent<engine::ParticleSystem>(); ps && ps->isPlaying() && o->parent() == nullptr) praise = ps;
    ASSERT_NE(praise, nullptr) << "a praise effect plays";
    ASSERT_GT(s.tw.world().allObjects().size(), before);
    engine::Object* star = praise->object().child(0);
    ASSERT_NE(star, nullptr);
    int mostParticles = 0;
    float largest = 0;
    for (int f = 0; f < 60; ++f) {
      // Measured before the step, so the state right after the praise began is counted too.
      mostParticles = std::max(mostParticles, praise->particleCount());
      largest = std::max(largest, star->transform().localScale().x);
      s.tw.step();
    }
    if (reduced) {
      EXPECT_EQ(praise->object().name(), "Glow") << "the calm effect, not confetti";
      EXPECT_LE(mostParticles, 1) << "one glow, nothing flying";
      EXPECT_LE(largest, 1.0001f) << "the star grows to its size and no further";
      for (const engine::Particle& p : praise->particles()) EXPECT_EQ(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y, 0.0f);
    } else {
      EXPECT_GE(mostParticles, 50) << "a burst of confetti or stars";
      EXPECT_GT(largest, 1.05f) << "the full-motion star overshoots as it pops";
    }
  }
}

TEST(HintShapes, LockedButtonsCarryAPadlockAndTheLitOneARing) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "hints by shape" : "hints by colour and pulse only");
    Scene s("Workshop", on, PlaySettings::kHintShapes);
    ASSERT_TRUE(s.ok);
    for (int i = 0; i < 4; ++i) {
      engine::Object* b = s.tw.world().find("Button " + std::to_string(i));
      ASSERT_NE(b, nullptr);
      // Looks at direct children only, and the first with the name decides. A missing mark and an
      // inactive one both give false, so the pass with the setting off accepts either.
      auto shown = [&](const char* mark) {
        for (int c = 0; c < b->transform().childCount(); ++c)
          if (engine::Object& o = b->transform().child(c)->object(); o.name() == mark) return o.activeInHierarchy();
        return false;
      };
      const bool lit = i == 0;  // the shower's, at the start
      // With the setting on, button 0 has the ring and no padlock, and button 2 the padlock and no
      // ring; with it off, both expected values are false for all four.
      EXPECT_EQ(shown("Shape Lock"), on && !lit) << i;
      EXPECT_EQ(shown("Shape Ring"), on && lit) << i;
    }
  }
}

}  // namespace
