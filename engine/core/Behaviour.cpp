// Behaviour: the enabled switch, routines and delayed calls (its steps are run by the World).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

// A behaviour that is still live has a slot in the world's live list, so the world must forget it
// before the memory goes.
Behaviour::~Behaviour() {
  if (live_ && attached() && owner_->world()) owner_->world()->forgetLive(*this);
}

void Behaviour::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Until the object is built only the flag is stored, and no step runs.
  if (!attached() || !object().world() || !object().built_) return;
  World& w = *object().world();
  // live_ keeps the two steps paired: disabling a behaviour that is not live delivers nothing, and
  // one not yet created is not enabled here.
  if (on && !live_ && created_ && !noMoreSteps_ && object().activeInHierarchy()) w.enableBehaviour(*this);
  if (!on && live_) w.disableBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && attached() && object().activeInHierarchy();
}

void Behaviour::startRoutine(Routine routine) {
  if (!attached() || !object().world()) return;
  object().world()->startRoutine(*this, std::move(routine));
}

void Behaviour::stopAllRoutines() {
  if (attached() && object().world()) object().world()->stopRoutines(*this);
}

namespace {
// Both parameters are taken by value so that they live in the coroutine frame across the wait.
Routine delayedCall(float seconds, std::function<void()> fn) {
  co_await waitSeconds(seconds);
  fn();
}
}  // namespace

void Behaviour::invokeAfter(float seconds, std::function<void()> fn) {
  startRoutine(delayedCall(seconds, std::move(fn)));
}

Time& Behaviour::time() const { return object().world()->time(); }

}  // namespace engine
