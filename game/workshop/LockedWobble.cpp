#include "game/workshop/LockedWobble.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

ENGINE_COMPONENT(LockedWobble, engine::Behaviour)

namespace {
constexpr float kLeg = 0.06f;  // one squash; four legs make the wobble about a quarter second
}

void LockedWobble::onStart() {
  restScale_ = transform().localScale();
  if (auto* b = getComponent<engine::Button>()) {
    listen(b->onRefusedPress, &LockedWobble::wobble, engine::ListenWhile::Alive);
  } else {
    engine::Log::error("LockedWobble needs a Button on the same object", &object());
  }
}

void LockedWobble::wobble() {
  if (engine::AudioSource* s = sound.get()) s->play();
  // An unlocked button's waiting pulse owns the scale; a locked one's animator is off.
  if (auto* anim = getComponent<engine::Animator>(); anim && anim->enabled()) return;
  auto& tweens = world().service<engine::Tweens>();
  tweens.kill(engine::TweenTarget::of(transform()));  // presses in a row restart it, never stack
  transform().setLocalScale(restScale_);
  engine::Ref<LockedWobble> self(this);
  engine::tweenScale(tweens, transform(), engine::Vec3{restScale_.x * 0.86f, restScale_.y * 1.1f, restScale_.z}, kLeg)
      .setLoops(4, engine::LoopType::Yoyo)
      .onComplete([self] {
        if (LockedWobble* w = self.get()) w->transform().setLocalScale(w->restScale_);
      });
}
