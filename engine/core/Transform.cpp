/*
 * Converts points between an object's local space and world space by walking the parent chain, and
 * edits the hierarchy that the chain runs through. Nothing is cached: a world query is worked out
 * from the local values each time, so a moved parent shows up at once in its descendants. Going up
 * applies scale, rotation, then translation; going down undoes them in the opposite order. Each
 * link is stored twice, as parent_ and as an entry in the parent's children_, and both must change
 * together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

// Order matters: with scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0),
// then (0, 2), then (5, 2).
Vec3 Transform::applyLocal(Vec3 p) const {
  Vec3 s = Vec3::scale(p, localScale_);
  if (localRotation_ != 0) {
    float r = localRotation_ * kDeg2Rad;
    float c = std::cos(r), sn = std::sin(r);
    s = {s.x * c - s.y * sn, s.x * sn + s.y * c, s.z};
  }
  return s + localPosition_;
}

Vec3 Transform::unapplyLocal(Vec3 p) const {
  Vec3 d = p - localPosition_;
  if (localRotation_ != 0) {
    float r = -localRotation_ * kDeg2Rad;
    float c = std::cos(r), sn = std::sin(r);
    d = {d.x * c - d.y * sn, d.x * sn + d.y * c, d.z};
  }
  // An axis scaled to 0 has no inverse, so its coordinate comes back as 0 instead of infinity or
  // NaN.
  auto inv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {inv(d.x, localScale_.x), inv(d.y, localScale_.y), inv(d.z, localScale_.z)};
}

Vec3 Transform::transformPointFromParent(Vec3 p) const {
  for (const Transform* t = parent_; t; t = t->parent_) p = t->applyLocal(p);
  return p;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = applyLocal(local);
  return transformPointFromParent(p);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  // Undo the chain from the root down (parenting refuses cycles, so this ends at the root).
  return unapplyLocal(parent_ ? parent_->inverseTransformPoint(world) : world);
}

// Size (4, 2) with pivot (0.5, 0) spans x from -2 to 2 and y from 0 to 2 before the transform is
// applied.
void Transform::rectCorners(Vec2 size, Vec2 pivot, Vec3 out[4]) const {
  const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
  const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
  out[0] = transformPoint({x0, y0, 0});
  out[1] = transformPoint({x1, y0, 0});
  out[2] = transformPoint({x1, y1, 0});
  out[3] = transformPoint({x0, y1, 0});
}

void Transform::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  float r = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) r += t->localRotation_;
  return r;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vec3::scale(s, t->localScale_);
  return s;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so parenting to oneself is refused too. The upward loops
  // and the recursion here end only because no cycle can form.
  for (Transform* t = newParent; t; t = t->parent_) {
    if (t == this) {
      Log::error("Cannot parent " + owner_->name() + " under its own descendant", owner_);
      return;
    }
  }
  // Must be read before parent_ changes, because position() goes through the current chain.
  Vec3 world = position();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) setPosition(world);
  owner_->onParentChanged();
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::error(owner_->name() + " has no child at index " + std::to_string(index), owner_);
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index counts positions after this transform is taken out: in [A, B, C], moving A to 5 clamps
// to 2 and gives [B, C, A].
void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Searches a child's whole subtree before its next sibling. This transform's own name is not
// tested, and inactive objects do match.
Transform* Transform::find(const std::string& name) const {
  for (Transform* c : children_) {
    if (c->object().name() == name) return c;
    if (Transform* d = c->find(name)) return d;
  }
  return nullptr;
}

}  // namespace engine
