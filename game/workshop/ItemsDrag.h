// A workshop tool the player drags over the car: the tool record (scale captured at start,
// where it was picked up, whether it is held, its indicator, effects and working sound) and
// what the tool does when the pointer presses on it, drags it and lets it go.
#pragma once

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/fx/ParticleSystem.h"

class ItemsDrag : public engine::Behaviour {
 public:
  /// The tool's local scale, captured before its first frame; every press restores it.
  engine::Vec3 originalScale;
  /// World position at the last accepted press: where the tool goes back to.
  engine::Vec3 originalPosition;
  /// Held: from an accepted press until the release, or until its activity ends.
  bool isColide = false;
  /// The tool's animator runs while it rests and is off while it is held.
  bool isAnimate = false;
  /// Show the indicator while held, hide it on release.
  bool showIndicator = false;
  /// The indicator: an object with a sprite, shown while the tool is held.
  engine::Ref<engine::Object> ind;
  /// On release, glide back over 0.5 s instead of jumping back.
  bool isTranslate = false;
  bool particlesOn = false;
  /// The working effect, played while held.
  engine::Ref<engine::ParticleSystem> particles;
  bool particlesCollision = false;
  /// The contact effect, played while the tool is over the car body.
  engine::Ref<engine::ParticleSystem> particlesOnColide;
  /// The working sound.
  engine::Ref<engine::AudioSource> popUp;
  bool popUpSound = false;

  // One pair per event; each adds or removes one parameterless handler.
  template <class C, class M>
  void subscribeActionDownEvent(C* owner, M member) { ActionDownEvent.subscribe(owner, member); }
  template <class C, class M>
  void unsubscribeActionDownEvent(C* owner, M member) { ActionDownEvent.unsubscribe(owner, member); }
  template <class C, class M>
  void subscribeActionMoveEvent(C* owner, M member) { ActionMoveEvent.subscribe(owner, member); }
  template <class C, class M>
  void unsubscribeActionMoveEvent(C* owner, M member) { ActionMoveEvent.unsubscribe(owner, member); }
  template <class C, class M>
  void subscribeActionUpEvent(C* owner, M member) { ActionUpEvent.subscribe(owner, member); }
  template <class C, class M>
  void unsubscribeActionUpEvent(C* owner, M member) { ActionUpEvent.unsubscribe(owner, member); }

  /// Settles the tool at rest: collider on, sprites back on "Default", animator and hint on.
  void OnMouseUpWokring();

  void onStart() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  /// Grab offset (tool position minus the pointer's world point at the press), for tests.
  engine::Vec3 grabOffset() const { return offset; }

  static void reflect(engine::Fields<ItemsDrag>& f) {
    f.field("originalScale", &ItemsDrag::originalScale)
        .field("originalPosition", &ItemsDrag::originalPosition)
        .field("isColide", &ItemsDrag::isColide)
        .field("isAnimate", &ItemsDrag::isAnimate)
        .field("showIndicator", &ItemsDrag::showIndicator)
        .field("ind", &ItemsDrag::ind)
        .field("isTranslate", &ItemsDrag::isTranslate)
        .field("particlesOn", &ItemsDrag::particlesOn)
        .field("particles", &ItemsDrag::particles)
        .field("particlesCollision", &ItemsDrag::particlesCollision)
        .field("particlesOnColide", &ItemsDrag::particlesOnColide)
        .field("popUp", &ItemsDrag::popUp)
        .field("popUpSound", &ItemsDrag::popUpSound);
  }

 private:
  engine::Vec3 pointerWorldPoint() const;
  void setSpriteLayer(const char* layer);

  engine::Vec3 offset;
  // The brush is over the tyre that is not due (its hint hops once on each arrival there).
  bool overWrongTyre_ = false;
  engine::Event<> ActionDownEvent;
  engine::Event<> ActionMoveEvent;
  engine::Event<> ActionUpEvent;
};
