/*
 * Hooks a button's click to a one-shot sound and a particle effect, each skipped when it is not
 * set.
 */
#include "game/workshop/SoundParticlesController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

ENGINE_COMPONENT(SoundParticlesController, engine::Behaviour)

void SoundParticlesController::onStart() {
  if (auto* button = getComponent<engine::Button>()) {
    listen(button->onClick, &SoundParticlesController::PlayEffect, engine::ListenWhile::Alive);
  }
  if (auto* source = getComponent<engine::AudioSource>()) {
    source->playOnAwake = false;
    source->loop = false;
  }
}

void SoundParticlesController::PlayEffect() {
  engine::Log::info("sound");
  auto* source = getComponent<engine::AudioSource>();
  if (sound && source) source->playOneShot(sound);
  if (engine::ParticleSystem* ps = particles.get()) {
    // The effect is an object of its own, so it is moved here before it plays and follows the
    // button if that has moved since the last click.
    ps->transform().setPosition(transform().position());
    engine::Log::info(ps->object().name());
    ps->play();
  }
}
