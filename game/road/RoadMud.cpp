/*
 * Reacts to a tyre crossing a mud patch: entry plays the patch's sound and splash and starts
 * fading in the car's mud images, exit stops the splash. Both handlers go through the same test,
 * so they ignore the same objects. The car is reached from the tyre through its parent, whose
 * CarData lists the images.
 */
#include "game/road/RoadMud.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/road/CarData.h"

ENGINE_COMPONENT(RoadMud, engine::Behaviour)

namespace {

engine::ParticleSystem* splash(engine::Object& patch) {
  engine::Object* child = patch.child(0);
  auto* ps = child ? child->getComponent<engine::ParticleSystem>() : nullptr;
  if (!ps) engine::Log::error("RoadMud: the patch's child 0 has no particle effect", &patch);
  return ps;
}

}  // namespace

bool RoadMud::isTyreInMud(const engine::Collider2D& other) const {
  return object().name() == "mud" && other.attached() && other.object().name() == "Tire";
}

void RoadMud::onTriggerEnter(engine::Collider2D& other) {
  if (!isTyreInMud(other)) return;
  if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
  if (engine::ParticleSystem* ps = splash(object())) ps->play();
  dirtyCar(other.object());
}

void RoadMud::onTriggerExit(engine::Collider2D& other) {
  if (!isTyreInMud(other)) return;
  if (engine::ParticleSystem* ps = splash(object())) ps->stop();
}

void RoadMud::dirtyCar(engine::Object& tyre) {
  engine::Object* car = tyre.parent();
  CarData* data = car ? car->getComponent<CarData>() : nullptr;
  if (!data) {
    engine::Log::error("RoadMud: the tyre's parent has no CarData", &tyre);
    return;
  }
  auto& tweens = world().service<engine::Tweens>();
  for (const auto& ref : data->mud) {
    // From alpha 0 the target is 0.5; a second tyre entering when the image has reached 0.2 aims
    // at 0.7.
    engine::Image* img = ref.get();
    if (!img) continue;
    // Each entry adds its step to the alpha of this moment; the sum may pass 1, which draws as
    // fully opaque.
    const engine::Color end{1, 1, 1, img->color.a + kAlphaStep};
    // The callbacks hold a handle, not the raw pointer, because the image may be destroyed during
    // the 6 seconds; the setter then does nothing.
    engine::Ref<engine::Image> target(img);
    tweens.to(
        engine::TweenTarget::of(*img), [target] { return target ? target->color : engine::Color{}; },
        [target](engine::Color c) {
          if (engine::Image* i = target.get()) i->color = c;
        },
        end, kDirtTime);
  }
}
