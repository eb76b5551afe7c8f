// A round 2D collider. Under a non-uniform scale the radius follows the larger axis.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  static void reflect(Fields<CircleCollider2D>& f) { f.field("radius", &CircleCollider2D::radius); }

 protected:
  const b2Shape* makeShape(Vec2 lossyScale, ShapeRoom& room) const override;
  Vec2 shapeSize() const override { return {radius, radius}; }
};

}  // namespace engine
