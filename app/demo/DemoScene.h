// The demo scene, built in code: two sprites in different sorting layers, a mesh whose texture
// is rewritten from a buffer every frame, and an overlay UI with a partly filled image, a text
// label and a button that counts its clicks, plus a sprite to drag into a chiming trigger zone
// and a sprite that bursts particles when clicked (DemoPhysics.h). It exercises the platform's
// drawing, UI, input, physics, sound and effects, both in a window and headless.
#pragma once

#include <string>

#include "engine/core/World.h"

namespace engine {
class TypeRegistry;
}

namespace demo {

/// Registers the demo's component types (the app calls it at start, beside the game's).
void registerDemoComponents(engine::TypeRegistry& registry);

struct DemoOptions {
  /// Extra small sprites scattered over the view (the frame benchmark uses 200).
  int extraSprites = 0;
  /// Font file for the label and the button; empty or unreadable: no text is drawn.
  std::string fontPath;
};

/// Builds the scene into `world` (call inside a scene builder).
bool buildDemoScene(engine::World& world, const DemoOptions& options = {});
/// Registers it as "Demo".
void registerDemoScene(engine::World& world, const DemoOptions& options = {});
/// The bundled font under an assets root, or the system's DejaVu Sans; empty when neither exists.
std::string findDemoFont(const std::string& assetsRoot);

}  // namespace demo
