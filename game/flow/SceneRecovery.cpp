/*
 * Installs a handler on the world that answers a failed scene load with the next place to go.
 */
#include "game/flow/SceneRecovery.h"

#include "engine/core/Log.h"
#include "game/flow/NextButtonEventClick.h"

namespace {
const char* const kMainMenu = "MainMenu";
const char* const kLoading = "Loading";
}  // namespace

void installSceneRecovery(engine::World& world, std::function<void(const std::string& scene)> cannotGoOn) {
  engine::World* w = &world;
  world.setSceneLoadFailed([w, cannotGoOn = std::move(cannotGoOn)](const std::string& scene) {
    const std::string target = NextButtonEventClick::nextScene(*w);
    // A target of "Loading" is refused because it would load the scene that has just failed; such
    // a case falls through to the main menu.
    if (scene == kLoading && !target.empty() && target != kLoading && w->sceneExists(target)) {
      engine::Log::error("The loading screen could not be loaded; going to \"" + target + "\" directly");
      w->loadScene(target);
    } else if (scene != kMainMenu && w->sceneExists(kMainMenu)) {
      engine::Log::error("Scene \"" + scene + "\" could not be loaded; going to the main menu");
      w->loadScene(kMainMenu);
    } else if (cannotGoOn) {
      // Reached when the main menu itself failed or does not exist.
      cannotGoOn(scene);
    }
  });
}
