/*
 * Turns a sprite's size and pivot into world corners through the transform, and boxes those
 * corners for bounds.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Object.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer, Behaviour)

bool SpriteRenderer::corners(Vec3 out[4]) const {
  if (!sprite || !attached()) return false;
  transform().rectCorners(sprite->size(), sprite->pivot, out);
  return true;
}

Bounds SpriteRenderer::bounds() const {
  if (!attached()) return {};
  const Vec3 p = transform().position();
  Vec3 c[4];
  if (!corners(c)) return {p, p};
  Bounds b{c[0], c[0]};
  // All four corners count, since rotation can put the minimum at any of them.
  for (const Vec3& v : c) {
    b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), p.z};
    b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), p.z};
  }
  return b;
}

}  // namespace engine
