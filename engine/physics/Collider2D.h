// Base of the 2D colliders: a shape on its object that the pointer can press and that reports
// trigger enter and exit. The component's enabled switch switches the collider on and off.
//
// Each enabled collider is a Box2D body that follows its object's transform (position, z
// rotation, lossy scale) at the frame's physics stage. Offset and size are in the object's
// local units, scaled by its lossy scale. Two colliders on the same object never touch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registration.h"
#include "engine/core/Reflect.h"

class b2Body;
class b2Shape;

namespace engine {

class Physics2D;
struct ShapeRoom;

class Collider2D : public Behaviour {
 public:
  /// Reports onTriggerEnter/onTriggerExit (to both objects) instead of being a solid shape.
  bool isTrigger = false;
  /// Centre of the shape in the object's local units.
  Vec2 offset;

  Collider2D() = default;
  ~Collider2D() override;

  static void reflect(Fields<Collider2D>& f) {
    f.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset);
  }

  /// The point lies inside the shape where the object stands now.
  bool overlapPoint(Vec2 world) const;

  void onBuilt() override;
  void onEnable() override;
  void onDisable() override;

 protected:
  /// The Box2D shape for a lossy scale, in body space (offset applied), built in `room`.
  /// nullptr when the shape is empty.
  virtual const b2Shape* makeShape(Vec2 lossyScale, ShapeRoom& room) const = 0;
  /// Size parameters of the shape; a change rebuilds it.
  virtual Vec2 shapeSize() const = 0;

 private:
  friend class Physics2D;
  b2Body* body_ = nullptr;
  /// The body from the world's physics, while enabled.
  Registration bodyHeld_;
  Vec2 builtScale_, builtOffset_, builtSize_;
  Vec2 syncedPos_;
  float syncedAngle_ = 0;
  bool hasShape_ = false;
};

}  // namespace engine
