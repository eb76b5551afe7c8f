// World-wide physics queries that are not about 2D colliders: rays against mesh colliders.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

/// Every layer.
constexpr std::uint32_t kAllLayers = 0xffffffffu;

/// Nearest hit among the active, enabled mesh colliders whose object's layer bit is in
/// layerMask (bit n = layer n). maxDistance may be infinity.
bool raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
             std::uint32_t layerMask = kAllLayers);

/// The enabled mesh colliders of a world, in enable order (a Service).
class MeshColliders : public Service {
 public:
  explicit MeshColliders(World&) {}
  std::vector<MeshCollider*> all;
};

}  // namespace engine
