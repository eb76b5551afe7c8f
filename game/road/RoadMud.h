// A mud patch on the road (an object named "mud" with a 2D trigger, an audio source and a
// particle effect on its child 0): a tyre ("Tire") entering it splashes and dirties the car.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class RoadMud : public engine::Behaviour {
 public:
  /// Each tyre entry adds this much to the alpha of each of the car's mud images, over 6 s.
  static constexpr float kAlphaStep = 0.5f;
  static constexpr float kDirtTime = 6;

  void onTriggerEnter(engine::Collider2D& other) override;
  void onTriggerExit(engine::Collider2D& other) override;

  ENGINE_CLONEABLE(RoadMud)
  static void reflect(engine::Fields<RoadMud>&) {}

 private:
  bool isTyreInMud(const engine::Collider2D& other) const;
  void dirtyCar(engine::Object& tyre);
};
