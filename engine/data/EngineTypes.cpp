/*
 * Fills the given registry with the engine's component types on each call, so a second registry
 * gets them too, while the asset kinds go into their shared table on the first call only.
 */
#include "engine/data/EngineTypes.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/CoreComponents.h"
#include "engine/core/Reflect.h"
#include "engine/fx/FxComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void registerEngineTypes(TypeRegistry& r) {
  registerCoreComponents(r);
  registerRenderComponents(r);
  registerUiComponents(r);
  registerAudioComponents(r);
  registerPhysicsComponents(r);
  registerFxComponents(r);
  // Asset kinds are one process-wide table: fill it once.
  static bool kindsDone = false;
  if (!kindsDone) {
    kindsDone = true;
    registerRenderAssetKinds();
    registerAudioAssetKinds();
  }
}

}  // namespace engine
