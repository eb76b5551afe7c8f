// Draws the mesh of the MeshFilter on the same object with a material's main texture and colour.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

class MeshRenderer : public Behaviour {
 public:
  AssetRef<Material> material;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  /// World-space box of the filter's mesh (an empty box at the position without one).
  Bounds bounds() const;
  /// The mesh of the MeshFilter on this object (nullptr if none).
  Mesh* mesh() const;

  static void reflect(Fields<MeshRenderer>& f) {
    f.field("material", &MeshRenderer::material)
        .field("sortingLayerName", &MeshRenderer::sortingLayerName)
        .field("sortingOrder", &MeshRenderer::sortingOrder);
  }
};

}  // namespace engine
