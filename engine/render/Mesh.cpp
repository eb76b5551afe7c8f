/*
 * Builds a quad, measures a mesh's local box and checks that its index and uv data fit its
 * vertices.
 */
#include "engine/render/Mesh.h"

namespace engine {

AssetRef<Mesh> Mesh::quad(float w, float h) {
  auto m = std::make_shared<Mesh>();
  const float x = w * 0.5f, y = h * 0.5f;
  m->vertices = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->triangles = {0, 1, 2, 0, 2, 3};
  m->name = "Quad";
  return m;
}

Bounds Mesh::localBounds() const {
  if (vertices.empty()) return {};
  // Starting from the first vertex keeps the origin out of the box unless the mesh reaches it.
  Bounds b{vertices[0], vertices[0]};
  for (const Vec3& v : vertices) {
    b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
    b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
  }
  return b;
}

bool Mesh::valid() const {
  // An empty uv list is accepted; drawMesh then pads it with default coordinates.
  if (!uv.empty() && uv.size() != vertices.size()) return false;
  if (triangles.size() % 3 != 0) return false;
  for (int i : triangles)
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
  return true;
}

}  // namespace engine
