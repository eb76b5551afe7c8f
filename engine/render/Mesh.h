// Triangle mesh in local space with one set of texture coordinates.
#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh : public Asset {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  /// Three vertex indices per triangle.
  std::vector<int> triangles;

  /// A w x h quad centred on the origin in the z = 0 plane. Vertices 0..3 are bottom-left,
  /// bottom-right, top-right, top-left with uv (0,0) (1,0) (1,1) (0,1); triangles 0-1-2, 0-2-3.
  static AssetRef<Mesh> quad(float w, float h);
  /// Local bounding box (empty at the origin for no vertices).
  Bounds localBounds() const;
  /// Vertex and uv counts agree and every index is in range.
  bool valid() const;
};

}  // namespace engine
