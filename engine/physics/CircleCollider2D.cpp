/*
 * Builds the Box2D circle for a round collider from the object's scale, giving no shape when the
 * radius is practically zero.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/ShapeRoom.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(CircleCollider2D, Collider2D)

const b2Shape* CircleCollider2D::makeShape(Vec2 s, ShapeRoom& room) const {
  // Radius 0.5 under scale (2, -3) gives 1.5.
  const float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
  if (r < 1e-5f) return nullptr;
  room.circle.m_radius = r;
  room.circle.m_p.Set(offset.x * s.x, offset.y * s.y);
  return &room.circle;
}

}  // namespace engine
