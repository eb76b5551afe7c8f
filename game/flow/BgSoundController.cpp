/*
 * On creation, takes the run's single slot if it is free and otherwise destroys its object,
 * leaving the slot untouched.
 */
#include "game/flow/BgSoundController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(BgSoundController, engine::Behaviour)


void BgSoundController::onCreate() {
  BgSoundController* kept = instance(world()).get();
  if (kept && kept != this) {
    world().destroy(object());
    return;
  }
  instance(world()) = this;
  world().keepAcrossLoads(object());
}
