/*
 * Hands a GUI texture request to the world's Renderer, which queues it for its GUI pass.
 */
#include "engine/render/Gui.h"

#include "engine/render/Renderer.h"

namespace engine {

void Gui::drawTexture(World& world, Rect screenRect, const AssetRef<Texture>& texture, Color color, int depth) {
  world.service<Renderer>().queueGui(screenRect, texture, color, depth);
}

}  // namespace engine
