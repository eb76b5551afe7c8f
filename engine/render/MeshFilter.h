// Holds the mesh that a MeshRenderer (and a MeshCollider) on the same object uses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Behaviour {
 public:
  AssetRef<Mesh> mesh;
  static void reflect(Fields<MeshFilter>& f) { f.field("mesh", &MeshFilter::mesh); }
};

}  // namespace engine
