// Something to do on the road while the car drives itself: a tap on the car sounds its horn and
// makes it hop, a tap on a mud patch splashes it. After the drive a drag that starts there still
// pans the road.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class RoadTaps : public engine::Behaviour {
 public:
  /// World units of the car's hop, and its seconds up and down.
  float hopHeight = 0.35f;
  float hopTime = 0.14f;
  /// Mud drops flung by a tap on a patch.
  int splashDrops = 14;

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::Fields<RoadTaps>& f) {
    f.field("hopHeight", &RoadTaps::hopHeight).field("hopTime", &RoadTaps::hopTime).field("splashDrops", &RoadTaps::splashDrops);
  }

 private:
  void pressed(engine::Vec3 mousePosition);
  bool hopping_ = false;
  float restY_ = 0;
};
