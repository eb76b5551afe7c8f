// Feedback for the player: the appreciation reward (a praise clip, a task sound and a burst of
// particles) and small operations for scene buttons. Also owns the run-wide flag telling the
// next loading screen whether it may show an interstitial.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/fx/ParticleSystem.h"
#include "game/session/GameSession.h"

class GeneralFunctions : public engine::Behaviour {
 public:
  /// The GeneralFunctions of the current scene; replaced by each new one.
  static engine::Ref<GeneralFunctions>& instance(engine::World& world) { return GameSession::of(world).instance<GeneralFunctions>(); }
  /// The coming loading screen may show an interstitial. Reset before the first frame of every
  /// scene that holds a GeneralFunctions.
  static bool& showAd(engine::World& world) { return GameSession::of(world).showAd; }

  std::vector<engine::Ref<engine::AudioSource>> taskSounds;
  /// Praise clips, played through the main camera's audio source.
  std::vector<engine::AssetRef<engine::AudioClip>> soundsAppreciation;
  /// Template effects; each appreciation plays a copy of one.
  std::vector<engine::Ref<engine::ParticleSystem>> particlesAppreciation;
  /// The effect played instead when a grown-up has reduced motion (a still glow in place of
  /// flying confetti); none: the usual ones.
  engine::Ref<engine::ParticleSystem> calmAppreciation;

  /// The appreciation reward.
  void yahoo();
  void randomSound();
  /// Plays the pressed button's sound and loads the scene at once (no fade, no loading screen).
  void NextButtonWithoutBlack(const std::string& scene);
  /// Non-zero: an endless blink of the scale. Zero: pauses the sprites' tweens and shows them.
  void objectBlink(engine::Object* o, int on);
  void objectVisibility(engine::Object* o, int on);
  void turnColider(engine::Object* o, int on);
  void turnAnimation(engine::Object* o, int on);
  /// Turns the fader to covering the screen and waits its FadingSpeed in real seconds.
  engine::Routine startFading();

  void onCreate() override;
  void onStart() override;

  static void reflect(engine::Fields<GeneralFunctions>& f) {
    f.field("taskSounds", &GeneralFunctions::taskSounds)
        .field("soundsAppreciation", &GeneralFunctions::soundsAppreciation)
        .field("particlesAppreciation", &GeneralFunctions::particlesAppreciation)
        .field("calmAppreciation", &GeneralFunctions::calmAppreciation);
  }

 private:
  /// Puts a random praise clip on the main camera's audio source and plays it.
  void playPraise();
};
