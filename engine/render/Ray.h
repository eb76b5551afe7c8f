// A half-line in world space.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vec3 origin;
  /// Unit length.
  Vec3 direction{0, 0, 1};
  Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
