/*
 * Polls the pointer each frame and raises begin, move and end events through the world's session,
 * where enabling the hub also publishes the background's half extents. Moves and ends are raised
 * only after a begin, because pointerDown_ gates both.
 */
#include "game/input/MainScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_COMPONENT(MainScript, engine::Behaviour)


void MainScript::onCreate() {
  instance(world()) = this;
  isTouchEnabled = true;
}

void MainScript::onEnable() {
  engine::Object* bg = bgTransform.get();
  auto* sprite = bg ? bg->getComponent<engine::SpriteRenderer>() : nullptr;
  if (!sprite) {
    // The extents keep the values of the last background that had a sprite.
    engine::Log::error("MainScript: bgTransform names no object with a sprite; the background extents stay as they were",
                       &object());
    return;
  }
  const engine::Vec3 size = sprite->bounds().size();
  // A sprite 20 wide and 10 high gives 5 here and 10 for the width.
  maxHeightFromCenter(world()) = size.y * 0.5f;
  maxWidthFromCenter(world()) = size.x * 0.5f;
}

void MainScript::onFrame() {
  const engine::Input& in = world().service<engine::Input>();
  const engine::Vec2 p = in.mousePosition();
  if (in.mouseButtonDown()) {
    pointerDown_ = true;
    lastPointer_ = p;
    raiseMouseDown(world(), {p.x, p.y, 0});
  } else if (pointerDown_ && in.mouseButton() && (p.x != lastPointer_.x || p.y != lastPointer_.y)) {
    lastPointer_ = p;
    raiseMouseMoved(world());
  }
  // Not an else branch: a press and release seen in one frame raise begin, then end. The second
  // test also ends a hold whose release frame was not seen.
  if (pointerDown_ && (in.mouseButtonUp() || !in.mouseButton())) {
    pointerDown_ = false;
    raiseMouseEnded(world());
  }
}
