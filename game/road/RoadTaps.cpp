/*
 * Turns a press on the road into a horn and hop of the car or a splash of a mud patch. Presses
 * come from MainScript's mouse-down event, subscribed to only while this component is enabled. One
 * that belongs to the UI is dropped; otherwise the pointer becomes a world point, tested against
 * the car first and then against the patches, and the first hit ends the search.
 */
#include "game/road/RoadTaps.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/input/MainScript.h"
#include "game/road/RoadMud.h"
#include "game/road/RoadScene.h"

ENGINE_COMPONENT(RoadTaps, engine::Behaviour)

namespace {

// The sprite's box holds the point, seen from the camera (depth left out).
bool under(const engine::SpriteRenderer* s, engine::Vec3 p) {
  // Something that is not drawn cannot be tapped, and s->sprite is checked before the bounds are
  // read. The edges count as inside.
  if (!s || !s->enabled() || !s->sprite || !s->object().activeInHierarchy()) return false;
  const engine::Bounds b = s->bounds();
  return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}

}  // namespace

void RoadTaps::onEnable() { MainScript::subscribeMouseDown(this, &RoadTaps::pressed); }

void RoadTaps::onDisable() { MainScript::unsubscribeMouseDown(this, &RoadTaps::pressed); }

void RoadTaps::pressed(engine::Vec3) {
  if (engine::EventSystem* es = engine::EventSystem::current(world()))
    if (es->isPointerOverUi() || es->selectedUiObject()) return;
  engine::Camera* cam = engine::Camera::main(world());
  if (!cam) return;
  const engine::Vec2 m = world().service<engine::Input>().mousePosition();
  const engine::Vec3 p = cam->screenToWorldPoint({m.x, m.y, 0});

  RoadScene* road = cam->object().getComponent<RoadScene>();
  engine::Object* car = road ? road->car.get() : nullptr;
  if (car && under(car->getComponent<engine::SpriteRenderer>(), p)) {
    if (auto* horn = car->getComponent<engine::AudioSource>()) horn->play();
    // One hop at a time: taps in a row restart the horn, never stack the car up into the sky.
    if (hopping_) return;
    hopping_ = true;
    // Read only when no hop is running, so it is the resting height and not one in mid-air. From y
    // 1 the default hop rises to 1.35 and comes back to 1.
    restY_ = car->transform().localPosition().y;
    engine::Ref<RoadTaps> self(this);
    engine::Ref<engine::Object> hopper(car);
    engine::tweenLocalMoveY(world().service<engine::Tweens>(), car->transform(), restY_ + hopHeight, hopTime)
        .setLoops(2, engine::LoopType::Yoyo)
        .onComplete([self, hopper] {
          RoadTaps* t = self.get();
          if (!t) return;
          // Cleared before the car is looked up, so a car that is gone cannot block later hops.
          t->hopping_ = false;
          if (engine::Object* c = hopper.get()) {
            const engine::Vec3 at = c->transform().localPosition();
            // Only y is restored; x and z are read at landing, so a sideways move made during the
            // hop is kept.
            c->transform().setLocalPosition({at.x, t->restY_, at.z});
          }
        });
    return;
  }
  // Reached only when the car was missed. Where patches overlap, the first in the world's object
  // order answers alone.
  for (engine::Object* o : world().allObjects()) {
    if (!o->getComponent<RoadMud>() || !under(o->getComponent<engine::SpriteRenderer>(), p)) continue;
    if (auto* splat = o->getComponent<engine::AudioSource>()) splat->play();
    if (engine::Object* fx = o->child(0))
      if (auto* drops = fx->getComponent<engine::ParticleSystem>()) drops->emit(splashDrops);
    return;
  }
}
