// Draws a sprite at its object's transform, tinted, in a sorting layer.
// Drawing order: sorting layer order, then sortingOrder, then object creation order.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Behaviour {
 public:
  AssetRef<Sprite> sprite;
  Color color{1, 1, 1, 1};
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  /// World-space box of the drawn sprite; its z extent is the object's z. An empty box at the
  /// object's position when there is no sprite.
  Bounds bounds() const;
  /// World corners of the sprite quad: bottom-left, bottom-right, top-right, top-left.
  bool corners(Vec3 out[4]) const;

  static void reflect(Fields<SpriteRenderer>& f) {
    f.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingLayerName", &SpriteRenderer::sortingLayerName)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
  }
};

}  // namespace engine
