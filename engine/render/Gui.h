// The immediate-mode GUI pass: during onGui, behaviours queue textures over screen rectangles.
// The queue is drawn after the world and the UI, lower depth on top (ties in call order).
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class World;

class Gui {
 public:
  /// screenRect in screen pixels, bottom-left origin. A null texture draws a plain colour.
  static void drawTexture(World& world, Rect screenRect, const AssetRef<Texture>& texture, Color color = {1, 1, 1, 1},
                          int depth = 0);
};

}  // namespace engine
