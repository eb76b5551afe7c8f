// A polyline drawn as a strip of quads whose width and colour run from start to end.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer : public Behaviour {
 public:
  /// World points, or local points of the object when useWorldSpace is false.
  std::vector<Vec3> positions;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
  bool useWorldSpace = true;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// New points are at the origin.
  void setPositionCount(int n);
  /// Out-of-range indices are logged and ignored.
  void setPosition(int i, Vec3 p);
  /// Out-of-range indices are logged and read as the origin.
  Vec3 getPosition(int i) const;
  /// Points in world space.
  std::vector<Vec3> worldPositions() const;

  static void reflect(Fields<LineRenderer>& f) {
    f.field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("sortingLayerName", &LineRenderer::sortingLayerName)
        .field("sortingOrder", &LineRenderer::sortingOrder);
  }
};

}  // namespace engine
