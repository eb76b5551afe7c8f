// Routes the primary pointer (the mouse, or the finger that drives it) to the 2D colliders:
//
//   press   -> onPointerDown() on every live behaviour of the topmost collider's object
//              (topmost by drawing order, see Physics2D::overlapPoint), unless the UI takes
//              the press (the event system says the pointer is over a UI press target);
//   held    -> onPointerDrag() on them every later frame, wherever the pointer is;
//   release -> onPointerUp() on them, wherever the pointer is.
//
// Triggers take presses like any other collider. If the pressed collider is switched off or
// destroyed (or its object deactivated) while held, the press is dropped: no more drag and
// no release for it, even when the collider comes back on before the release.
//
// A Service in the WorldPointer slot (after the UI event system), made by the first 2D collider.
#pragma once

#include <vector>

#include "engine/core/World.h"

namespace engine {

class Collider2D;

class PointerRouter : public Service {
 public:
  explicit PointerRouter(World& world);
  ~PointerRouter() override;

  /// The object holding the current press (nullptr when none).
  Object* pressedObject() const { return pressedObject_.get(); }
  Collider2D* pressedCollider() const { return pressedCollider_.get(); }

  /// Hands the pointer, when it is already held down but holds no collider, to `c` if `c` is
  /// now the topmost collider under it and no UI element is: a collider that arrives (or is
  /// switched on) under a waiting finger picks it up, as if the press had landed on it now
  /// (onPointerDown at once, then drags and the release as usual). True when it did.
  bool pickUpHeldPointer(Collider2D& c);

 private:
  void route();
  bool uiTakesPress() const;
  void send(void (Behaviour::*step)());

  World& world_;
  Registration hook_;
  Ref<Object> pressedObject_;
  Ref<Collider2D> pressedCollider_;
  std::vector<Ref<Behaviour>> targets_;  // of the step being sent (storage kept)
  bool sending_ = false;
};

}  // namespace engine
