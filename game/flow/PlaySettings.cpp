/*
 * Reads the play settings from integer preferences on each call, keeping no copy, and pushes the
 * scanning and motion ones into the running services. set stores first and applies second, because
 * apply reads the preferences afresh.
 */
#include "game/flow/PlaySettings.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Focus.h"

namespace PlaySettings {

// An unset preference reads as 0, so scanning starts off; a stored 7 gives pace 3.
int scanningPace(engine::World& world) { return std::clamp(world.prefs().getInt(kScanning, 0), 0, 3); }

float scanSeconds(int pace) {
  // Slow enough for a child to see each ring and decide; fast for one who knows the way.
  static constexpr float kSeconds[] = {0.0f, 3.0f, 2.0f, 1.25f};
  return kSeconds[std::clamp(pace, 0, 3)];
}

bool toolPressToggles(engine::World& world) { return world.prefs().getInt(kToolToggles, 0) != 0; }
bool reducedMotion(engine::World& world) { return world.prefs().getInt(kReducedMotion, 0) != 0; }
bool hintShapes(engine::World& world) { return world.prefs().getInt(kHintShapes, 0) != 0; }

void set(engine::World& world, const char* key, int value) {
  world.prefs().setInt(key, value);
  apply(world);
}

void apply(engine::World& world) {
  engine::Focus& focus = world.service<engine::Focus>();
  const float interval = scanSeconds(scanningPace(world));
  // Set only when it differs, so storing another setting does not call setScanInterval again.
  if (interval != focus.scanInterval()) focus.setScanInterval(interval);
  focus.setReducedMotion(reducedMotion(world));
  world.service<engine::Tweens>().setReducedMotion(reducedMotion(world));
}

}  // namespace PlaySettings
