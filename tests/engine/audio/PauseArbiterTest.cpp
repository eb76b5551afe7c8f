// The time scale and the listener volume follow from the live requests and the heard volume,
// and from nothing else.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/PauseArbiter.h"
#include "engine/core/World.h"

namespace {

using engine::PauseArbiter;

TEST(PauseArbiter, TheValuesFollowTheLiveRequests) {
  struct Case {
    const char* what;
    std::vector<unsigned> asks;
    float timeScale;
    float volume;  // with a heard volume of 0.8
  } cases[] = {
      {"nobody", {}, 1, 0.8f},
      {"a menu", {PauseArbiter::Pause | PauseArbiter::Silence}, 0, 0},
      {"a pause alone is heard", {PauseArbiter::Pause}, 0, 0.8f},
      {"a scene change runs past a menu", {PauseArbiter::Pause | PauseArbiter::Silence, PauseArbiter::Run}, 1, 0},
      {"an ad is not run by a scene change", {PauseArbiter::Cover | PauseArbiter::Silence, PauseArbiter::Run}, 0, 0},
      {"two pauses", {PauseArbiter::Pause, PauseArbiter::Pause | PauseArbiter::Silence}, 0, 0},
      {"a scene change alone", {PauseArbiter::Run}, 1, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World w;
    auto& arbiter = PauseArbiter::of(w);
    arbiter.setHeardVolume(0.8f);
    std::vector<engine::Registration> held;
    for (unsigned ask : c.asks) held.push_back(arbiter.hold("holder", ask));
    EXPECT_EQ(w.time().timeScale, c.timeScale);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(w), c.volume);
    // Each let go in turn; with none left the game runs and is heard.
    held.clear();
    EXPECT_EQ(w.time().timeScale, 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(w), 0.8f);
  }
}

TEST(PauseArbiter, OverlappingHoldersEndInAnyOrder) {
  engine::World w;
  auto& arbiter = PauseArbiter::of(w);
  engine::Registration menu = arbiter.hold("settings menu", PauseArbiter::Pause | PauseArbiter::Silence);
  engine::Registration ad = arbiter.hold("full-screen ad", PauseArbiter::Cover | PauseArbiter::Silence);
  EXPECT_EQ(arbiter.holders(), (std::vector<std::string>{"settings menu", "full-screen ad"}));
  menu.end();  // the menu closes under the ad
  EXPECT_EQ(w.time().timeScale, 0);
  EXPECT_EQ(engine::AudioListener::volume(w), 0);
  arbiter.setHeardVolume(0);  // the music turned off meanwhile
  ad.end();
  EXPECT_EQ(w.time().timeScale, 1);
  EXPECT_EQ(engine::AudioListener::volume(w), 0);
  arbiter.setHeardVolume(1);
  EXPECT_EQ(engine::AudioListener::volume(w), 1);
  EXPECT_TRUE(arbiter.holders().empty());
}

TEST(PauseArbiter, ARefreshUndoesAStrayWriteAndARequestMayOutliveItsWorld) {
  std::optional<engine::Registration> late;
  {
    engine::World w;
    auto& arbiter = PauseArbiter::of(w);
    late = arbiter.hold("settings menu", PauseArbiter::Pause);
    w.time().timeScale = 1;
    engine::AudioListener::setVolume(w, 0.1f);
    arbiter.refresh();
    EXPECT_EQ(w.time().timeScale, 0);
    EXPECT_EQ(engine::AudioListener::volume(w), 1);
  }
  late->end();  // nothing left to undo: no crash, no touch of the gone world
  EXPECT_FALSE(late->active());
}

}  // namespace
