#include "engine/render/SpriteRenderer.h"

#include "engine/core/Object.h"

namespace engine {

CARWASH_COMPONENT(SpriteRenderer, Behaviour)

bool SpriteRenderer::corners(Vec3 out[4]) const {
  if (!sprite || !attached()) return false;
  const Vec2 s = sprite->size();
  const float x0 = -sprite->pivot.x * s.x, x1 = x0 + s.x;
  const float y0 = -sprite->pivot.y * s.y, y1 = y0 + s.y;
  const Transform& t = transform();
  out[0] = t.transformPoint({x0, y0, 0});
  out[1] = t.transformPoint({x1, y0, 0});
  out[2] = t.transformPoint({x1, y1, 0});
  out[3] = t.transformPoint({x0, y1, 0});
  return true;
}

Bounds SpriteRenderer::bounds() const {
  if (!attached()) return {};
  const Vec3 p = transform().position();
  Vec3 c[4];
  if (!corners(c)) return {p, p};
  Bounds b{c[0], c[0]};
  for (const Vec3& v : c) {
    b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), p.z};
    b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), p.z};
  }
  return b;
}

}  // namespace engine
