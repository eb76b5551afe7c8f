/*
 * Listens to the hub's touch events while enabled, though only a press changes anything: the main
 * camera turns it into a world point. The camera and the screen measurements are taken once in
 * onStart, so a later resize does not update them.
 */
#include "game/input/ItemMover.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/input/MainScript.h"

ENGINE_COMPONENT(ItemMover, engine::Behaviour)


void ItemMover::onCreate() { instance(world()) = this; }

void ItemMover::onEnable() {
  MainScript::subscribeMouseDown(this, &ItemMover::OnTouchBegin);
  MainScript::subscribeMouseMoved(this, &ItemMover::OnTouchMoved);
  MainScript::subscribeMouseEnded(this, &ItemMover::OnTouchEnded);
}

void ItemMover::onDisable() {
  // Owner and handler must match those given in onEnable, or the old subscription stays and the
  // next enabling appends a second.
  MainScript::unsubscribeMouseDown(this, &ItemMover::OnTouchBegin);
  MainScript::unsubscribeMouseMoved(this, &ItemMover::OnTouchMoved);
  MainScript::unsubscribeMouseEnded(this, &ItemMover::OnTouchEnded);
}

void ItemMover::onStart() {
  myCamera = engine::Camera::main(world());
  screenMaxHeight = MainScript::maxHeightFromCenter(world());
  engine::Camera* cam = myCamera.get();
  if (!cam) {
    engine::Log::error("ItemMover: no main camera", &object());
    return;
  }
  const engine::Vec2 screen = cam->pixelSize();
  const engine::Vec3 corner = cam->screenToWorldPoint({screen.x, screen.y, cam->transform().position().z});
  screenBounds = {corner.x, corner.y};
}

void ItemMover::OnTouchBegin(engine::Vec3 mosPos) {
  // Empty until onStart has run, so an earlier press leaves the location unchanged.
  engine::Camera* cam = myCamera.get();
  if (!cam) return;
  location = cam->screenToWorldPoint(mosPos);
  location.z = 0;
}

void ItemMover::OnTouchMoved() {}

void ItemMover::OnTouchEnded() {}
