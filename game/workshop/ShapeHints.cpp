#include "game/workshop/ShapeHints.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/flow/PlaySettings.h"

ENGINE_COMPONENT(ShapeHints, engine::Behaviour)

namespace {

engine::Object& mark(engine::World& world, engine::Object& button, const char* name,
                     const engine::AssetRef<engine::Sprite>& sprite, float size, engine::Vec3 at) {
  engine::Object& o = world.createObject(name, &button);
  o.addComponent<engine::UiRect>().size = {size, size};
  auto& image = o.addComponent<engine::Image>();
  image.sprite = sprite;
  o.transform().setLocalPosition(at);
  o.setActive(false);
  return o;
}

}  // namespace

void ShapeHints::onStart() {
  for (auto& b : buttons) {
    Marks m;
    if (engine::Button* button = b.get()) {
      // The padlock on the button's lower right corner, the ring round the whole button; both
      // are children, so they draw over the button (the ring is open in its middle).
      m.lock = &mark(world(), button->object(), "Shape Lock", lockSprite, lockSize, {36, -36, 0});
      m.ring = &mark(world(), button->object(), "Shape Ring", ringSprite, ringSize, {0, 0, 0});
    }
    marks_.push_back(m);
  }
}

void ShapeHints::onFrame() {
  clock_ += world().time().unscaledDeltaTime;
  const bool on = PlaySettings::hintShapes(world());
  const bool still = PlaySettings::reducedMotion(world());
  for (size_t i = 0; i < marks_.size() && i < buttons.size(); ++i) {
    engine::Button* b = buttons[i].get();
    const bool lit = b && b->acceptsPresses();
    if (engine::Object* lock = marks_[i].lock.get()) lock->setActive(on && b && !lit);
    if (engine::Object* ring = marks_[i].ring.get()) {
      ring->setActive(on && lit);
      // Breathing in and out: a moving shape, apart from the button's own colour.
      const float k = still ? 1.0f : 1.0f + 0.08f * std::sin(clock_ * 4.0f);
      ring->transform().setLocalScale({k, k, 1});
    }
  }
}
