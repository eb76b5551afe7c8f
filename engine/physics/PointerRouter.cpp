/*
 * Turns the frame's mouse state into pointer down, drag and up calls on the behaviours of one
 * pressed object. At a press, route picks the topmost collider under the pointer unless the UI
 * takes it; that object then receives the later steps wherever the pointer moves.
 * pickUpHeldPointer enters the same state for a given collider while the button is already down.
 * Both set the pressed references before calling send, which finds its object through them.
 */
#include "engine/physics/PointerRouter.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace engine {

PointerRouter::PointerRouter(World& world) : world_(world) {
  hook_ = world_.addHook(FrameSlot::WorldPointer, [this] { route(); });
  targets_.reserve(8);  // the behaviours of one pressed object, without growing
}

PointerRouter::~PointerRouter() = default;

bool PointerRouter::uiTakesPress() const {
  Input& in = world_.service<Input>();
  if (EventSystem* es = EventSystem::current(world_)) {
    // A press that a finger made counts for that finger.
    for (const Touch& t : in.touches())
      if (t.phase == TouchPhase::Began && t.position == in.mousePosition()) return es->isPointerOverUi(t.fingerId);
    return es->isPointerOverUi();
  }
  // Without a current EventSystem the decision falls to uiConsumesPointer at the mouse position.
  return uiConsumesPointer(world_, in.mousePosition());
}

void PointerRouter::send(void (Behaviour::*step)()) {
  Object* o = pressedObject_.get();
  if (!o) return;
  // The kept list serves the outermost send; one sent from inside a handler gets its own.
  std::vector<Ref<Behaviour>> own;
  // Sharing targets_ with a nested send would clear the list the outer loop is still walking.
  std::vector<Ref<Behaviour>>& targets = sending_ ? own : targets_;
  const bool outer = !sending_;
  sending_ = true;
  targets.clear();
  for (auto& c : o->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()))
      if (b->isActiveAndEnabled()) targets.emplace_back(*b);
  for (size_t i = 0; i < targets.size(); ++i) {
    Behaviour* b = targets[i].get();
    // Checked again because an earlier handler in this loop may have destroyed or disabled this
    // behaviour.
    if (b && b->isActiveAndEnabled()) (b->*step)();
  }
  targets.clear();
  if (outer) sending_ = false;
}

bool PointerRouter::pickUpHeldPointer(Collider2D& c) {
  Input& in = world_.service<Input>();
  // A press already in progress is not taken over, and the frame of the release starts no new one.
  if (!in.mouseButton() || in.mouseButtonUp() || pressedObject_.get() || !c.isActiveAndEnabled()) return false;
  Camera* cam = Camera::main(world_);
  if (!cam) return false;
  const Vec2 screen = in.mousePosition();
  if (EventSystem* es = EventSystem::current(world_)) {
    if (es->isPointerOverUi()) return false;
  } else if (uiConsumesPointer(world_, screen)) {
    return false;
  }
  Vec3 p = cam->screenToWorldPoint({screen.x, screen.y, 0});
  // Containing the point is not enough: the collider must be the topmost one there.
  if (world_.service<Physics2D>().overlapPoint(p.xy()) != &c) return false;
  pressedCollider_ = &c;
  pressedObject_ = &c.object();
  send(&Behaviour::onPointerDown);
  return true;
}

void PointerRouter::route() {
  Input& in = world_.service<Input>();
  Collider2D* held = pressedCollider_.get();
  // A press whose collider was destroyed or disabled is dropped here without onPointerUp, before
  // any drag could reach its object.
  if (pressedObject_.get() && (!held || !held->isActiveAndEnabled())) {
    pressedObject_.reset();
    pressedCollider_.reset();
  }

  if (in.mouseButtonDown()) {
    // Cleared before the early returns, so a press on the UI or on empty space leaves no older
    // object to drag.
    pressedObject_.reset();
    pressedCollider_.reset();
    if (uiTakesPress()) return;
    Camera* cam = Camera::main(world_);
    if (!cam) return;
    Vec3 p = cam->screenToWorldPoint({in.mousePosition().x, in.mousePosition().y, 0});
    Collider2D* hit = world_.service<Physics2D>().overlapPoint(p.xy());
    if (!hit) return;
    pressedCollider_ = hit;
    pressedObject_ = &hit->object();
    send(&Behaviour::onPointerDown);
    return;
  }
  if (!pressedObject_.get()) return;
  if (in.mouseButtonUp()) {
    // Sent before the reset, since send does nothing once pressedObject_ is empty.
    send(&Behaviour::onPointerUp);
    pressedObject_.reset();
    pressedCollider_.reset();
  } else if (in.mouseButton()) {
    send(&Behaviour::onPointerDrag);
  } else {
    // The button went up without an up event this frame (the input was reset): let go.
    pressedObject_.reset();
    pressedCollider_.reset();
  }
}

}  // namespace engine
