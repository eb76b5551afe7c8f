#include "engine/ui/UiRect.h"

#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_COMPONENT(UiRect, Behaviour)

bool UiRect::worldCorners(Vec3 out[4]) const {
  if (!attached()) return false;
  // Laid out by its canvas; elsewhere a plain rectangle about the object's own position.
  if (!uiWorldQuad(object(), out)) transform().rectCorners(size, pivot, out);
  return true;
}

Rect UiRect::screenRect() const {
  Vec2 q[4];
  if (!attached() || !uiScreenQuad(object(), q)) return {};
  float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
  for (const Vec2& p : q) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
