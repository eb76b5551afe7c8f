/*
 * Makes sprites that span a whole texture.
 */
#include "engine/render/Sprite.h"

namespace engine {

AssetRef<Sprite> Sprite::create(AssetRef<Texture> tex, float pixelsPerUnit, Vec2 pivot) {
  auto s = std::make_shared<Sprite>();
  // Sized before the move empties tex; null keeps the default rect.
  if (tex) s->rect = {0, 0, tex->width(), tex->height()};
  s->texture = std::move(tex);
  s->pixelsPerUnit = pixelsPerUnit;
  s->pivot = pivot;
  return s;
}

}  // namespace engine
