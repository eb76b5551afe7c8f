// The pulsing hint on the tool to be used next: whenever it is switched on it starts an endless
// there-and-back scale tween around the tool's captured scale. Switching it off leaves the tween
// running; a press on the tool kills the tweens of its transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class ScaleUpDownIndication : public engine::Behaviour {
 public:
  /// Scenes keep it switched off: it must not start before the tool has captured its scale.
  ScaleUpDownIndication() { setEnabled(false); }

  void onEnable() override;

  static void reflect(engine::Fields<ScaleUpDownIndication>&) {}
};
