// The SDK's entry points: start-up, the app-pause option and the mediation network's consent.
//
// Every callback of the SDK (start-up completion, every ad event) arrives on the game thread in
// a later frame, never inside the call that caused it. The SDK runs in the world it is attached
// to (attach(), which the manager of the game calls); without one nothing is ever delivered.
#pragma once

#include <functional>

#include "adsdk/AdTypes.h"

namespace engine {
class World;
}

namespace adsdk {

class Ads {
 public:
  using InitializationCallback = std::function<void(const InitializationStatus&)>;

  /// Starts the SDK of `world`. `onComplete` runs once for every call, after the network's
  /// latency. A second call before the first completes starts again: both report.
  static void initialize(engine::World& world, InitializationCallback onComplete);
  /// iOS only: pause the app while it is in the background. Recorded, no other effect here.
  static void setPauseAppOnBackground(engine::World& world, bool pause);
};

/// The mediation network's consent to personalised ads, set before start-up.
class Mediation {
 public:
  static void setConsent(engine::World& world, bool consent);
};

/// Runs the SDK in `world`: it advances with the world's real time, delivers its events in the
/// world's update stage, draws its ads in the GUI pass and owns the pointer while a full-screen
/// ad is on screen. Calling it again for the same world does nothing.
void attach(engine::World& world);

}  // namespace adsdk
