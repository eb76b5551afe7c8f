// Marker on each workshop tyre: whether the current activity works on this tyre.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Tyre : public engine::Behaviour {
 public:
  /// This tyre is the one the current activity works on.
  bool check = false;

  static void reflect(engine::Fields<Tyre>& f) { f.field("check", &Tyre::check); }
};
