/*
 * Ties a platform to a world: the constructor hooks event pumping into the frame, and tick runs
 * one frame between two checks for quitting.
 */
#include "engine/platform/Runner.h"

namespace engine {

Runner::Runner(World& world, Platform& platform) : world_(world), platform_(platform) {
  world_.setPlatform(&platform_);
  hook_ = world_.addHook(FrameSlot::InputEvents, [this] { platform_.pumpEvents(world_.service<Input>()); },
                        HookOrder::Platform);
}

Runner::~Runner() = default;

bool Runner::tick() {
  if (platform_.quitRequested()) return false;
  world_.frame(platform_.frameDelta());
  ++frames_;
  // Passed on before the last check, which asks only the platform.
  if (world_.service<Input>().quitRequested()) platform_.quit();
  return !platform_.quitRequested();
}

}  // namespace engine
