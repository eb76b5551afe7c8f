#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/ShapeRoom.h"

#include <cmath>

namespace engine {

ENGINE_COMPONENT(BoxCollider2D, Collider2D)

const b2Shape* BoxCollider2D::makeShape(Vec2 s, ShapeRoom& room) const {
  const float hx = std::fabs(size.x * s.x) * 0.5f, hy = std::fabs(size.y * s.y) * 0.5f;
  // Box2D cannot make a polygon thinner than its linear slop; such a box catches nothing.
  if (hx < 1e-4f || hy < 1e-4f) return nullptr;
  room.polygon.SetAsBox(hx, hy, b2Vec2(offset.x * s.x, offset.y * s.y), 0);
  return &room.polygon;
}

}  // namespace engine
