// Button decoration: each click plays a sound once and fires a particle effect at the button.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/fx/ParticleSystem.h"

class SoundParticlesController : public engine::Behaviour {
 public:
  /// Optional; played as a one-shot, so quick clicks overlap.
  engine::AssetRef<engine::AudioClip> sound;
  /// Optional; moved to the button and played on each click.
  engine::Ref<engine::ParticleSystem> particles;

  void PlayEffect();

  void onStart() override;

  static void reflect(engine::Fields<SoundParticlesController>& f) {
    f.field("sound", &SoundParticlesController::sound).field("particles", &SoundParticlesController::particles);
  }

 private:
};
