// Compiled into the test programs that load the game's scenes: registers the game's types
// (the engine's with them) before any test runs, as the app does at start.
#include "engine/core/Reflect.h"
#include "game/GameTypes.h"

namespace {
const bool registered = [] {
  registerGameTypes(engine::TypeRegistry::get());
  return true;
}();
}  // namespace
