// Feedback on a button that is locked (not interactable): a press on it gives a short wobble and
// a soft sound instead of nothing, so a child pressing again and again sees it is not the one.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class LockedWobble : public engine::Behaviour {
 public:
  /// The soft "not now" sound (optional).
  engine::Ref<engine::AudioSource> sound;

  /// What a refused press does: the wobble and the sound.
  void wobble();

  void onStart() override;

  ENGINE_CLONEABLE(LockedWobble)
  static void reflect(engine::Fields<LockedWobble>& f) { f.field("sound", &LockedWobble::sound); }

 private:
  engine::Vec3 restScale_{1, 1, 1};
};
