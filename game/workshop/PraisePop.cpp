/*
 * Polls the parent's particle effect each frame and, once it is seen playing, runs one grow, hold
 * and shrink on this sprite's scale.
 */
#include "game/workshop/PraisePop.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

ENGINE_COMPONENT(PraisePop, engine::Behaviour)

namespace {
constexpr float kGrow = 0.45f;
constexpr float kShrink = 0.35f;
}  // namespace

void PraisePop::onFrame() {
  if (popped_) return;
  engine::Object* parent = object().parent();
  auto* effect = parent ? parent->getComponent<engine::ParticleSystem>() : nullptr;
  if (effect && effect->isPlaying()) pop();
}

void PraisePop::pop() {
  popped_ = true;
  if (auto* sprite = getComponent<engine::SpriteRenderer>()) sprite->color.a = 1;
  auto& tweens = world().service<engine::Tweens>();
  transform().setLocalScale({0, 0, 1});
  engine::tweenScale(tweens, transform(), {size, size, 1}, kGrow).setEase(engine::Ease::OutBack);
  // Both tweens are queued together; with the default hold this one waits 0.45 + 0.8 = 1.25 s, so
  // it starts after the growth and the stay.
  engine::tweenScale(tweens, transform(), {0, 0, 1}, kShrink).setDelay(kGrow + hold).setEase(engine::Ease::InQuad);
}
