// Feeds arbitrary bytes to the scene loader as a scene file, with every engine component type
// and asset kind registered and the real assets root, so references may reach real files. The
// loader must report errors, never crash, leak or read out of bounds, with or without
// placeholders for files that fail.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/data/AssetCache.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::setStderr(false);
    engine::registerEngineTypes(engine::TypeRegistry::get());
    return true;
  }();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::World world(nullptr);
  auto& cache = world.service<engine::AssetCache>();
  cache.setRoot(CARWASH_ASSETS_DIR);
  engine::SceneLoader loader(world, &cache);
  // Half the inputs as the running game loads (damaged files become placeholders), half as a
  // check does (every fault an error).
  loader.setPlaceholders(size % 2 == 1);
  bool ok = loader.load(text, "scenes/Fuzz.json");
  // A load either succeeds with no error or fails with at least one message and no objects.
  if (ok != loader.errors().empty()) __builtin_trap();
  if (!ok && !world.allObjects().empty()) __builtin_trap();
  return 0;
}
