// A rectangular 2D collider, `size` wide and high in the object's local units.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

  static void reflect(Fields<BoxCollider2D>& f) { f.field("size", &BoxCollider2D::size); }

 protected:
  const b2Shape* makeShape(Vec2 lossyScale, ShapeRoom& room) const override;
  Vec2 shapeSize() const override { return size; }
};

}  // namespace engine
