/*
 * Tells a tap on a sticker's button from a drag out of it. onFrame() polls the pointer: a press on
 * the button sets armed_, enough movement makes startDrag() create ghost_, and the release hands
 * its position to the workshop through drop(). A click arrives separately in clicked(), which
 * reads ghost_ to choose between cancelling a drag and decorating the car, so it has to run before
 * drop() clears ghost_.
 */
#include "game/workshop/StickerButton.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/workshop/WorkShop.h"

ENGINE_COMPONENT(StickerButton, engine::Behaviour)

namespace {

bool isOrUnder(const engine::Object* o, const engine::Object& top) {
  for (; o; o = o->parent())
    if (o == &top) return true;
  return false;
}

}  // namespace

void StickerButton::onStart() {
  if (auto* b = getComponent<engine::Button>()) {
    listen(b->onClick, &StickerButton::clicked, engine::ListenWhile::Alive);
  } else {
    engine::Log::error("StickerButton needs a Button on the same object", &object());
  }
}

void StickerButton::clicked() {
  // Let go over its own button after a drag: the sticker goes back, it is not a tap.
  if (ghost_) {
    world().destroy(*ghost_);
    ghost_ = nullptr;
    armed_ = false;
    return;
  }
  armed_ = false;
  if (WorkShop* ws = WorkShop::onMainCamera(world())) {
    ws->Decoration(sticker);
  } else {
    engine::Log::error("StickerButton: no WorkShop on the main camera", &object());
  }
}

engine::Vec3 StickerButton::pointerInWorld() const {
  engine::Camera* cam = engine::Camera::main(world());
  const engine::Vec2 m = world().service<engine::Input>().mousePosition();
  engine::Vec3 p = cam ? cam->screenToWorldPoint({m.x, m.y, 0}) : engine::Vec3{};
  p.z = 0;
  return p;
}

void StickerButton::onFrame() {
  engine::Input& in = world().service<engine::Input>();
  auto* button = getComponent<engine::Button>();
  // The target under the pointer may be a child of the button, so its ancestors are checked too.
  if (in.mouseButtonDown() && button && button->interactable && isOrUnder(engine::uiTargetAt(world(), in.mousePosition()), object())) {
    armed_ = true;
    pressedAt_ = in.mousePosition();
  }
  if (armed_ && !ghost_ && in.mouseButton()) {
    const engine::Vec2 d{in.mousePosition().x - pressedAt_.x, in.mousePosition().y - pressedAt_.y};
    // Straight-line distance: 10 across and 15 down is about 18.03 and starts the drag, 10 and 14
    // is about 17.2 and does not.
    if (std::sqrt(d.x * d.x + d.y * d.y) > kDragStart) startDrag();
  }
  // Also reached in the frame that startDrag() made the ghost.
  if (engine::Object* g = ghost_.get()) {
    g->transform().setPosition(pointerInWorld());
    if (!in.mouseButton()) drop();
  } else if (!in.mouseButton()) {
    armed_ = false;
  }
}

void StickerButton::onDisable() {
  // No frame would follow to move or drop the ghost once this is disabled.
  if (engine::Object* g = ghost_.get()) world().destroy(*g);
  ghost_ = nullptr;
  armed_ = false;
}

void StickerButton::startDrag() {
  WorkShop* ws = WorkShop::onMainCamera(world());
  engine::Object* car = ws ? ws->car.get() : nullptr;
  engine::Object* place = car ? car->child(4) : nullptr;
  auto* look = place ? place->getComponent<engine::SpriteRenderer>() : nullptr;
  // Leaving here keeps armed_ set, so the next frame tries again while the button is held.
  if (!look || !sticker) return;
  // The sticker as it will look on the car, above everything of the workshop while it travels.
  engine::Object& g = world().createObject("Dragged Sticker");
  // The ghost has no parent, so it takes the world scale of the sticker's place.
  g.transform().setLocalScale(place->transform().lossyScale());
  g.transform().setPosition(pointerInWorld());
  auto& r = g.addComponent<engine::SpriteRenderer>();
  r.sprite = sticker;
  r.sortingLayerName = "Drag";
  r.sortingOrder = 50;
  ghost_ = &g;
}

void StickerButton::drop() {
  engine::Object* g = ghost_.get();
  ghost_ = nullptr;
  armed_ = false;
  if (!g) return;
  // Read before the ghost is destroyed; off the car PlaceSticker() refuses the point and nothing
  // remains.
  const engine::Vec3 at = g->transform().position();
  world().destroy(*g);
  if (WorkShop* ws = WorkShop::onMainCamera(world())) ws->PlaceSticker(sticker, at);
}
