// Keeps the tyre brush's hint on the tyre that the current activity works on (the one whose
// Tyre record is checked), so the child is shown which wheel to brush, and moves it to the
// second wheel when the first is clean. The brush over the other tyre makes it hop, with a soft
// sound: that one is not now, this one is.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class ActiveTyreHint : public engine::Behaviour {
 public:
  /// The tyres to choose from (objects carrying a Tyre), in order.
  std::vector<engine::Ref<engine::Object>> tyres;
  /// World offset of the hint from the checked tyre's centre.
  engine::Vec3 offset;

  /// The soft "not that one" sound of a hop (optional).
  engine::Ref<engine::AudioSource> sound;

  /// Puts the hint at the first checked tyre (lifted while it hops); leaves it where it is when
  /// none is checked.
  void follow();
  /// The brush reached a tyre that is not due: a hop and the sound (not again while hopping).
  void hop();
  bool hopping() const { return hopLeft_ > 0; }

  void onEnable() override { follow(); }
  void onFrame() override;

  ENGINE_CLONEABLE(ActiveTyreHint)
  static void reflect(engine::Fields<ActiveTyreHint>& f) {
    f.field("tyres", &ActiveTyreHint::tyres).field("offset", &ActiveTyreHint::offset).field("sound", &ActiveTyreHint::sound);
  }

 private:
  float hopLeft_ = 0;
};
