/*
 * Builds the Box2D circle for a scaled round collider.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/b2_circle_shape.h>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(CircleCollider2D, Collider2D)

std::unique_ptr<b2Shape> CircleCollider2D::makeShape(Vec2 s) const {
  // Radius 0.5 at scale (2, -3) gives 1.5; a mirrored axis never makes it negative.
  const float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
  if (r < 1e-5f) return nullptr;
  auto shape = std::make_unique<b2CircleShape>();
  shape->m_radius = r;
  shape->m_p.Set(offset.x * s.x, offset.y * s.y);
  return shape;
}

}  // namespace engine
