// The big character of the praise: a sprite on a child of a praise particle effect that pops up
// (scale 0 to `size` with an overshoot), stays for `hold` seconds and shrinks away, starting
// when that effect starts playing. The effect in the scene is a template that never plays; the
// copy that each appreciation makes plays and so shows its star, and goes away with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class PraisePop : public engine::Behaviour {
 public:
  /// The local scale at full size.
  float size = 1;
  /// Seconds at full size before it shrinks away.
  float hold = 0.8f;

  /// The pop itself (the parent's effect starting calls it).
  void pop();
  bool popped() const { return popped_; }

  void onFrame() override;

  ENGINE_CLONEABLE(PraisePop)
  static void reflect(engine::Fields<PraisePop>& f) {
    f.field("size", &PraisePop::size).field("hold", &PraisePop::hold);
  }

 private:
  bool popped_ = false;
};
