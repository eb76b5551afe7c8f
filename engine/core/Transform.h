// Position, scale and z rotation of an Object relative to its parent, plus the ordered children.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  /// Rotation about z in degrees, counter-clockwise.
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees) { localRotation_ = degrees; }

  /// World position.
  Vec3 position() const { return transformPointFromParent(localPosition_); }
  void setPosition(Vec3 world);
  /// World rotation about z, degrees.
  float rotation() const;
  /// Product of the scales up the chain (ignores rotation skew, as 2D games need).
  Vec3 lossyScale() const;

  /// Local point of this transform -> world.
  Vec3 transformPoint(Vec3 local) const;
  /// World point -> local point of this transform.
  Vec3 inverseTransformPoint(Vec3 world) const;
  /// World corners of a local rectangle of `size` whose `pivot` (0..1 of the size) sits at the
  /// origin: bottom-left, bottom-right, top-right, top-left.
  void rectCorners(Vec2 size, Vec2 pivot, Vec3 out[4]) const;

  Transform* parent() const { return parent_; }
  /// Re-parents. worldPositionStays keeps the world position (and not scale/rotation).
  void setParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child by index; nullptr (and an error in the log) when out of range.
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  Transform* root();
  /// Depth-first search of a descendant by name (nullptr if none).
  Transform* find(const std::string& name) const;

 private:
  friend class Object;
  friend class World;
  Vec3 transformPointFromParent(Vec3 p) const;
  Vec3 applyLocal(Vec3 p) const;     // local -> parent space
  Vec3 unapplyLocal(Vec3 p) const;   // parent space -> local

  Object* owner_;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
