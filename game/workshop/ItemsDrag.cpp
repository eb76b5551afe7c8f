/*
 * Moves a workshop tool with the pointer and answers what it passes over. isColide is the gate: an
 * accepted press sets it, and drags and releases do nothing without it. During a drag the tool's
 * own position, not the pointer's, is tested against the car's body and its children 7 and 8,
 * which drives the contact effect, the working sound and the tyre hint. A release sends the tool
 * back to originalPosition, and OnMouseUpWokring makes it ready for the next press. Outside
 * handlers follow along through the three action events.
 */
#include "game/workshop/ItemsDrag.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/workshop/ActiveTyreHint.h"
#include "game/workshop/ScaleUpDownIndication.h"
#include "game/workshop/Tyre.h"
#include "game/workshop/WorkShop.h"

ENGINE_COMPONENT(ItemsDrag, engine::Behaviour)

using engine::Color;
using engine::SpriteRenderer;
using engine::Vec3;

namespace {

constexpr Color kShown{1, 1, 1, 1};
constexpr Color kHidden{1, 1, 1, 0};

// Showing and hiding is done by the colour's alpha, so the indicator object stays active. `tool`
// is only the object the error is logged against.
void tintIndicator(const engine::Ref<engine::Object>& ind, Color c, const engine::Object& tool) {
  engine::Object* o = ind.get();
  SpriteRenderer* sprite = o ? o->getComponent<SpriteRenderer>() : nullptr;
  if (!sprite) {
    engine::Log::error("ItemsDrag: the indicator has no sprite", &tool);
    return;
  }
  sprite->color = c;
}

void switchCollider(engine::Object& o, bool on) {
  if (auto* col = o.getComponent<engine::Collider2D>()) col->setEnabled(on);
}

// A missing child, sprite or Tyre counts as "not over" and is not logged.
bool overCheckedTyre(engine::Object& car, int index, Vec3 p) {
  engine::Object* child = car.child(index);
  if (!child) return false;
  auto* sprite = child->getComponent<SpriteRenderer>();
  auto* tyre = child->getComponent<Tyre>();
  return sprite && tyre && sprite->bounds().contains(p) && tyre->check;
}

/// `p` is over a tyre whose turn it is not, while the other one is due (a tyre activity is on).
bool overTyreNotDue(engine::Object& car, Vec3 p) {
  // With 7 unchecked and 8 checked, a point on 7 gives true and a point on 8 alone gives false.
  // When both or neither are checked, the answer is false everywhere.
  for (int index : {7, 8}) {
    engine::Object* here = car.child(index);
    engine::Object* other = car.child(index == 7 ? 8 : 7);
    auto* sprite = here ? here->getComponent<SpriteRenderer>() : nullptr;
    auto* tyre = here ? here->getComponent<Tyre>() : nullptr;
    auto* due = other ? other->getComponent<Tyre>() : nullptr;
    if (sprite && tyre && due && !tyre->check && due->check && sprite->bounds().contains(p)) return true;
  }
  return false;
}

}  // namespace

// Copies keep the configuration; the event handlers belong to the original.
void ItemsDrag::onStart() { originalScale = transform().localScale(); }

// Without a camera the tool's own position stands in, which makes the grab offset zero at a press.
Vec3 ItemsDrag::pointerWorldPoint() const {
  engine::Camera* cam = engine::Camera::main(world());
  if (!cam) {
    engine::Log::error("ItemsDrag: no main camera to place the pointer", &object());
    return transform().position();
  }
  engine::Vec2 screen = world().service<engine::Input>().mousePosition();
  return cam->screenToWorldPoint(Vec3{screen.x, screen.y, 0});
}

void ItemsDrag::setSpriteLayer(const char* layer) {
  object().forEachInChildren<SpriteRenderer>([layer](SpriteRenderer* s) { s->sortingLayerName = layer; });
}

void ItemsDrag::onPointerDown() {
  // A second press during a hold must not get through: it would record a place in mid-drag as
  // originalPosition, and the tool would return there.
  if (isColide) return;
  isColide = true;
  overWrongTyre_ = false;
  Vec3 pointer = pointerWorldPoint();
  Vec3 pos = transform().position();
  // Keeps the tool from jumping to the pointer: a tool at x 2 grabbed at x 1.5 has offset 0.5, so
  // a pointer at x 3 puts it at 3.5.
  offset = pos - pointer;
  originalPosition = pos;

  // Ends the hint pulse (and any move still running) where it stands.
  world().service<engine::Tweens>().kill(engine::TweenTarget::of(transform()));
  // The killed pulse may have stopped at any size, so the scale is set back explicitly.
  transform().setLocalScale(originalScale);

  object().forEachInChildren<SpriteRenderer>([](SpriteRenderer* s) { s->color = kShown; });
  if (showIndicator) tintIndicator(ind, kShown, object());
  setSpriteLayer("Drag");

  if (isAnimate)
    if (auto* anim = getComponent<engine::Animator>()) anim->setEnabled(false);
  if (particlesOn && particles) particles->play();
  if (auto* hint = getComponent<ScaleUpDownIndication>()) hint->setEnabled(false);

  ActionDownEvent.raise();

  // The pick-up sound sits on a scene object named "Drag". If it is missing, that is logged and
  // the tool can still be dragged.
  engine::Object* drag = world().find("Drag");
  engine::AudioSource* pickUp = drag ? drag->getComponent<engine::AudioSource>() : nullptr;
  if (pickUp) {
    pickUp->play();
  } else {
    engine::Log::error("ItemsDrag: the scene has no object \"Drag\" with an audio source", &object());
  }
  if (auto* own = getComponent<engine::AudioSource>()) own->play();
}

void ItemsDrag::onPointerDrag() {
  // isColide is public: code that clears it during a hold stops the drag, and the release that
  // follows is ignored too, so nothing here brings the tool back.
  if (!isColide) return;
  Vec3 p = pointerWorldPoint() + offset;
  if (object().name() == "shower") {
    // The shower is limited on the left and at the top only: (-5, 4) becomes (-3.74, 3.15).
    if (p.x < -3.74f) p.x = -3.74f;
    if (p.y > 3.15f) p.y = 3.15f;
  }
  p.z = 0;
  transform().setPosition(p);

  const bool isBrush = object().name() == "brush";
  WorkShop* ws = WorkShop::onMainCamera(world());
  engine::Object* car = ws ? ws->car.get() : nullptr;
  if (!car) {
    engine::Log::error("ItemsDrag: no active workshop car to test against", &object());
    ActionMoveEvent.raise();
    return;
  }

  auto* body = car->getComponent<SpriteRenderer>();
  if (body && body->bounds().contains(p)) {
    // Drags arrive repeatedly, so the isPlaying checks keep the effect and the sound from
    // restarting each time. The brush is left out of the sound because the tyres decide it below.
    if (particlesCollision && particlesOnColide && !particlesOnColide->isPlaying()) particlesOnColide->play();
    if (popUpSound && popUp && !popUp->isPlaying() && !isBrush) popUp->play();
  } else {
    if (particlesCollision && particlesOnColide) particlesOnColide->stop();
    if (popUpSound && popUp) popUp->stop();
  }

  if (overCheckedTyre(*car, 7, p) || overCheckedTyre(*car, 8, p)) {
    engine::Log::info("Here");
    if (isBrush && popUpSound && popUp && !popUp->isPlaying()) popUp->play();
  } else if (isBrush && popUpSound && popUp) {
    // Off a checked tyre the brush falls silent, even over the body.
    popUp->stop();
  }
  // The brush brought onto the other tyre gets an answer: the hint hops on the tyre that is due.
  const bool wrongTyre = isBrush && overTyreNotDue(*car, p);
  // Hops only on the change from off to on; staying on the tyre does not repeat it, while leaving
  // and coming back does.
  if (wrongTyre && !overWrongTyre_)
    if (auto* hint = car->getComponentInChildren<ActiveTyreHint>(true)) hint->hop();
  overWrongTyre_ = wrongTyre;

  ActionMoveEvent.raise();
}

void ItemsDrag::onPointerUp() {
  if (!isColide) return;
  isColide = false;
  // Stays off until OnMouseUpWokring: a press accepted during the glide would take a midway point
  // as originalPosition.
  switchCollider(object(), false);

  if (auto* own = getComponent<engine::AudioSource>()) own->stop();
  if (particlesOn && particles) particles->stop();
  if (particlesCollision && particlesOnColide) particlesOnColide->stop();
  if (popUpSound && popUp) popUp->stop();

  if (isTranslate) {
    // The callback runs half a second later, when the tool may be gone, so it holds a Ref and
    // checks it.
    engine::Ref<ItemsDrag> self(this);
    engine::tweenMove(world().service<engine::Tweens>(), transform(), originalPosition, 0.5f).onComplete([self] {
      if (ItemsDrag* d = self.get()) d->OnMouseUpWokring();
    });
  } else {
    transform().setPosition(originalPosition);
    OnMouseUpWokring();
  }

  if (showIndicator) tintIndicator(ind, kHidden, object());
  // With isTranslate the handlers run as the glide begins, with the collider still off; without it
  // the tool is already back and settled.
  ActionUpEvent.raise();
}

// Leaves position, scale and isColide alone, so a caller that ends a hold early has to deal with
// those itself.
void ItemsDrag::OnMouseUpWokring() {
  switchCollider(object(), true);
  setSpriteLayer("Default");
  if (isAnimate)
    if (auto* anim = getComponent<engine::Animator>()) anim->setEnabled(true);
  if (auto* hint = getComponent<ScaleUpDownIndication>()) hint->setEnabled(true);
}
