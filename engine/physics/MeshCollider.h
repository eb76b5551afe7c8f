// A collider made of a mesh's triangles, hit by 3D rays (the camera through a screen point);
// a hit knows the texture coordinate under it. Triangles are taken in world space through the
// object's transform (position, scale, z rotation, parents), from both sides.
#pragma once

#include <vector>

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Registration.h"
#include "engine/render/Mesh.h"
#include "engine/render/Ray.h"

namespace engine {

class MeshCollider;

struct RaycastHit {
  Vec3 point;
  float distance = 0;
  /// The mesh's uv at the hit, interpolated with the hit's barycentric coordinates.
  Vec2 textureCoord;
  Vec3 barycentric;
  int triangleIndex = -1;
  MeshCollider* collider = nullptr;
  Object* object() const;
};

class MeshCollider : public Behaviour {
 public:
  /// The mesh to hit; when empty, the mesh of the object's MeshFilter.
  AssetRef<Mesh> mesh;

  static void reflect(Fields<MeshCollider>& f) { f.field("mesh", &MeshCollider::mesh); }

  /// The mesh in use (own, else the MeshFilter's), nullptr when there is none.
  const Mesh* activeMesh() const;
  /// Nearest hit along the ray within maxDistance (infinity allowed). A mesh whose indices or
  /// uvs do not match its vertices is never hit.
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity()) const;

  void onBuilt() override;
  void onEnable() override;
  void onDisable() override;

 private:
  Registration listed_;  // in the world's ray list; ends with the collider whatever removed it
  mutable std::vector<Vec3> worldVertices_;  // the mesh in world units during a ray
};

}  // namespace engine
