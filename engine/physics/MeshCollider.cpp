/*
 * Answers 3D ray queries against mesh triangles. Enabled colliders sit in the world's
 * MeshColliders list; the free raycast walks it, filters by active state and layer, and asks the
 * remaining colliders for their own nearest hit. The member raycast brings the mesh into world
 * space and tests its triangles there. Both searches lower their distance limit with each accepted
 * hit.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_COMPONENT(MeshCollider, Behaviour)

Object* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }

void MeshCollider::onBuilt() {
  // The room a ray works in, made with the load (a mesh set later makes it at its first ray).
  if (const Mesh* m = activeMesh()) worldVertices_.reserve(m->vertices.size());
}

void MeshCollider::onEnable() {
  auto& v = world().service<MeshColliders>().all;
  v.push_back(this);
  listed_ = Registration([&v, this] { v.erase(std::remove(v.begin(), v.end(), this), v.end()); });
}

void MeshCollider::onDisable() { listed_.end(); }

const Mesh* MeshCollider::activeMesh() const {
  if (mesh) return mesh.get();
  if (!attached()) return nullptr;
  auto* f = getComponent<MeshFilter>();
  return f && f->mesh ? f->mesh.get() : nullptr;
}

bool MeshCollider::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const Mesh* m = activeMesh();
  // The uv count must match because the hit reads uv with the triangle's vertex indices.
  if (!m || !attached() || !m->valid() || m->uv.size() != m->vertices.size()) return false;
  const Transform& t = transform();
  std::vector<Vec3>& w = worldVertices_;  // storage kept from ray to ray
  w.resize(m->vertices.size());
  for (size_t i = 0; i < w.size(); ++i) w[i] = t.transformPoint(m->vertices[i]);

  bool found = false;
  float best = maxDistance;
  const size_t triCount = m->triangles.size() / 3;
  for (size_t k = 0; k < triCount; ++k) {
    const int i0 = m->triangles[3 * k], i1 = m->triangles[3 * k + 1], i2 = m->triangles[3 * k + 2];
    const Vec3 a = w[static_cast<size_t>(i0)], b = w[static_cast<size_t>(i1)], c = w[static_cast<size_t>(i2)];
    // Moller-Trumbore, both faces.
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 pv = Vec3::cross(ray.direction, e2);
    const float det = Vec3::dot(e1, pv);
    // The sign of det tells which side the ray meets, so testing only its size keeps both faces.
    if (std::fabs(det) < 1e-12f) continue;  // parallel to the triangle, or a degenerate one
    const float inv = 1.0f / det;
    const Vec3 tv = ray.origin - a;
    const float u = Vec3::dot(tv, pv) * inv;
    // The small tolerance keeps a ray from slipping between two triangles through rounding at
    // their common edge.
    if (u < -1e-6f || u > 1 + 1e-6f) continue;
    const Vec3 qv = Vec3::cross(tv, e1);
    const float v = Vec3::dot(ray.direction, qv) * inv;
    if (v < -1e-6f || u + v > 1 + 1e-6f) continue;
    // Measured in lengths of ray.direction, so it is a world distance only when the direction has
    // unit length.
    const float dist = Vec3::dot(e2, qv) * inv;
    if (dist < 0 || dist > best) continue;
    if (found && dist == best) continue;  // the first triangle wins an exact tie (a shared edge)
    best = dist;
    found = true;
    // With u = 0.25 and v = 0.5, wa is 0.25; corner uvs (0,0), (1,0), (0,1) then give (0.25, 0.5).
    const float wa = 1 - u - v;
    const Vec2 ta = m->uv[static_cast<size_t>(i0)], tb = m->uv[static_cast<size_t>(i1)], tc = m->uv[static_cast<size_t>(i2)];
    hit.point = ray.getPoint(dist);
    hit.distance = dist;
    hit.barycentric = {wa, u, v};
    hit.textureCoord = {ta.x * wa + tb.x * u + tc.x * v, ta.y * wa + tb.y * u + tc.y * v};
    hit.triangleIndex = static_cast<int>(k);
    hit.collider = const_cast<MeshCollider*>(this);
  }
  return found;
}

bool raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  auto* set = world.findService<MeshColliders>();
  if (!set) return false;
  bool found = false;
  float best = maxDistance;
  for (MeshCollider* c : set->all) {
    if (!c->isActiveAndEnabled()) continue;
    const int layer = c->object().layer;
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined.
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
    RaycastHit h;
    // The collider accepts a hit exactly at best, so the strict comparison lets the earlier
    // enabled collider keep a tie, while !found still admits a first hit exactly at maxDistance.
    if (c->raycast(ray, h, best) && (!found || h.distance < best)) {
      hit = h;
      best = h.distance;
      found = true;
    }
  }
  return found;
}

}  // namespace engine
