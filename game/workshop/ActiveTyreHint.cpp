/*
 * Places the hint at the first checked tyre anew each frame and adds the lift of a running hop, so
 * lifts never add up.
 */
#include "game/workshop/ActiveTyreHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/workshop/Tyre.h"

ENGINE_COMPONENT(ActiveTyreHint, engine::Behaviour)

namespace {
constexpr float kHopTime = 0.4f;     // seconds: two little jumps
constexpr float kHopHeight = 0.35f;  // world units at the top of a jump
}  // namespace

void ActiveTyreHint::hop() {
  if (hopLeft_ > 0) return;
  hopLeft_ = kHopTime;
  if (engine::AudioSource* s = sound.get()) s->play();
}

void ActiveTyreHint::onFrame() {
  if (hopLeft_ > 0) hopLeft_ = std::max(0.0f, hopLeft_ - time().deltaTime);
  follow();
}

void ActiveTyreHint::follow() {
  for (auto& ref : tyres) {
    engine::Object* o = ref.get();
    auto* tyre = o ? o->getComponent<Tyre>() : nullptr;
    if (!tyre || !tyre->check) continue;
    engine::Vec3 p = o->transform().position() + offset;
    // The absolute sine over one full turn makes two jumps: with 0.3 s left the lift is the full
    // 0.35, at 0.2 s it is 0, and at 0.1 s full again.
    if (hopLeft_ > 0) p.y += kHopHeight * std::abs(std::sin(2 * engine::kPi * hopLeft_ / kHopTime));
    transform().setPosition(p);
    return;
  }
}
