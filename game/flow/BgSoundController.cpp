/*
 * Decides at creation, through one static reference, whether this object stays or goes.
 */
#include "game/flow/BgSoundController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(BgSoundController, engine::Behaviour)

engine::Ref<BgSoundController> BgSoundController::instance;

void BgSoundController::onCreate() {
  BgSoundController* kept = instance.get();
  // The second test lets the holder itself pass, so a repeated call never destroys it.
  if (kept && kept != this) {
    world().destroy(object());
    // Returning here keeps the reference on the earlier holder.
    return;
  }
  instance = this;
  world().keepAcrossLoads(object());
}
