// Every type the game's scenes can name: the engine's, then each game module's. The app calls
// it once at start; tests that load game scenes call it too.
#pragma once

namespace engine {
class TypeRegistry;
}
void registerGameTypes(engine::TypeRegistry& registry);
