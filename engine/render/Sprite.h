// A rectangle of a texture with a pivot and a pixels-per-unit scale: what sprite renderers and
// UI images draw. World size = rect size / pixelsPerUnit.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Asset {
 public:
  AssetRef<Texture> texture;
  /// Texel rectangle, bottom-left origin.
  RectI rect;
  float pixelsPerUnit = 100;
  /// 0..1 of the rect, (0.5, 0.5) = centre.
  Vec2 pivot{0.5f, 0.5f};

  /// A sprite over the whole texture.
  static AssetRef<Sprite> create(AssetRef<Texture> tex, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
  /// World size (0 when pixelsPerUnit is not positive).
  Vec2 size() const {
    return pixelsPerUnit > 0 ? Vec2{rect.w / pixelsPerUnit, rect.h / pixelsPerUnit} : Vec2{};
  }
};

}  // namespace engine
