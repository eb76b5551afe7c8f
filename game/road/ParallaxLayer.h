// Depth for a wide scene: a background layer that follows part of the camera's sideways motion,
// so far layers drift slowly past while the road itself goes by at full speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class ParallaxLayer : public engine::Behaviour {
 public:
  /// The camera object whose x the layer follows.
  engine::Ref<engine::Object> camera;
  /// Share of the camera's x motion the layer takes: 0 stays put with the world, 1 moves with
  /// the camera (infinitely far).
  float factor = 0.5f;

  /// Places the layer at its scene x plus factor times the camera's x.
  void onFrame() override;
  void onStart() override;

  ENGINE_CLONEABLE(ParallaxLayer)
  static void reflect(engine::Fields<ParallaxLayer>& f) {
    f.field("camera", &ParallaxLayer::camera).field("factor", &ParallaxLayer::factor);
  }

 private:
  float baseX_ = 0;
};
