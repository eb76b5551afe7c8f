// Compiled into the test programs that use the demo scene: registers its types (and the
// engine's) before any test runs, as the app does at start.
#include "app/demo/DemoScene.h"
#include "engine/core/Reflect.h"
#include "engine/data/EngineTypes.h"

namespace {
const bool registered = [] {
  engine::registerEngineTypes(engine::TypeRegistry::get());
  demo::registerDemoComponents(engine::TypeRegistry::get());
  return true;
}();
}  // namespace
