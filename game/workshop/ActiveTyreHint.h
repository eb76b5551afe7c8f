// Keeps the tyre brush's hint on the tyre that the current activity works on (the one whose
// Tyre record is checked), so the child is shown which wheel to brush, and moves it to the
// second wheel when the first is clean.
#pragma once

#include <vector>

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

  /// Puts the hint at the first checked tyre; leaves it where it is when none is checked.
  void follow();

  void onEnable() override { follow(); }
  void onFrame() override { follow(); }

  ENGINE_CLONEABLE(ActiveTyreHint)
  static void reflect(engine::Fields<ActiveTyreHint>& f) {
    f.field("tyres", &ActiveTyreHint::tyres).field("offset", &ActiveTyreHint::offset);
  }
};
