/*
 * Recomputes the layer's local x each frame from the value kept at start, so no error builds up.
 */
#include "game/road/ParallaxLayer.h"

#include "engine/core/Object.h"

ENGINE_COMPONENT(ParallaxLayer, engine::Behaviour)

void ParallaxLayer::onStart() {
  baseX_ = transform().localPosition().x;
  onFrame();
}

void ParallaxLayer::onFrame() {
  engine::Object* cam = camera.get();
  if (!cam) return;
  engine::Vec3 p = transform().localPosition();
  // With baseX_ 2, factor 0.5 and the camera at x 10, the layer goes to x 7.
  p.x = baseX_ + factor * cam->transform().position().x;
  transform().setLocalPosition(p);
}
