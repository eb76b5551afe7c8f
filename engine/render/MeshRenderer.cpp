/*
 * Finds the mesh through the same object's MeshFilter and measures its box in world space.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer, Behaviour)

Mesh* MeshRenderer::mesh() const {
  MeshFilter* f = getComponent<MeshFilter>();
  return f ? f->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  if (!attached()) return {};
  const Transform& t = transform();
  Mesh* m = mesh();
  if (!m || m->vertices.empty()) {
    Vec3 p = t.position();
    return {p, p};
  }
  Vec3 first = t.transformPoint(m->vertices[0]);
  Bounds b{first, first};
  // Vertices are transformed before they are measured, so a rotated mesh gets a box fitted to its
  // turned vertices, not to the corners of its local box.
  for (const Vec3& v : m->vertices) {
    Vec3 w = t.transformPoint(v);
    b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
    b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
  }
  return b;
}

}  // namespace engine
