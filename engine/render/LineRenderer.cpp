/*
 * Stores a polyline's points with checked access and hands them out in world space for drawing.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

ENGINE_COMPONENT(LineRenderer, Behaviour)

void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::setPosition(int i, Vec3 p) {
  // The check comes before the cast to size_t, which would turn -1 into a huge index.
  if (i < 0 || i >= positionCount()) {
    Log::error("LineRenderer::setPosition: index " + std::to_string(i) + " out of range (count " +
                   std::to_string(positionCount()) + ")",
               attached() ? &object() : nullptr);
    return;
  }
  positions[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::getPosition(int i) const {
  if (i < 0 || i >= positionCount()) {
    Log::error("LineRenderer::getPosition: index " + std::to_string(i) + " out of range (count " +
                   std::to_string(positionCount()) + ")",
               attached() ? &object() : nullptr);
    return {};
  }
  return positions[static_cast<size_t>(i)];
}

std::vector<Vec3> LineRenderer::worldPositions() const {
  // Without an object there is no transform to apply, so local points are then returned as stored.
  if (useWorldSpace || !attached()) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (const Vec3& p : positions) out.push_back(transform().transformPoint(p));
  return out;
}

}  // namespace engine
