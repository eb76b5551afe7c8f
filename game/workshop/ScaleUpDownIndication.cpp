/*
 * Starts an endless scale pulse each time the component is enabled, sized from the ItemsDrag
 * beside it.
 */
#include "game/workshop/ScaleUpDownIndication.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/workshop/ItemsDrag.h"

ENGINE_COMPONENT(ScaleUpDownIndication, engine::Behaviour)

void ScaleUpDownIndication::onEnable() {
  engine::Vec3 base = transform().localScale();
  if (auto* drag = getComponent<ItemsDrag>()) {
    base = drag->originalScale;
  } else {
    engine::Log::error("ScaleUpDownIndication needs an ItemsDrag on the same object", &object());
  }
  auto& tweens = world().service<engine::Tweens>();
  // The target comes from the captured scale, so a restart in mid-pulse cannot drift: 1 gives 0.95
  // every time.
  engine::tweenScale(tweens, transform(), engine::Vec3{base.x - 0.05f, base.y - 0.05f, 1}, 0.5f)
      .setLoops(-1, engine::LoopType::Yoyo);
}
