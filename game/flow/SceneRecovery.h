// Where the game goes when a scene cannot be loaded, so that a broken or missing file never
// leaves the player on a screen with no way on: the loading screen's failure loads the scene it
// was to load; any other scene's failure goes to the main menu; the main menu's own failure is
// the end of the road (`cannotGoOn`: the program shows why and closes).
#pragma once

#include <functional>
#include <string>

#include "engine/core/World.h"

void installSceneRecovery(engine::World& world, std::function<void(const std::string& scene)> cannotGoOn);
