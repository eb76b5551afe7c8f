// The 2D physics of a world: a Box2D world of the enabled 2D colliders, point queries, and the
// trigger enter/exit between them. A Service (world.service<Physics2D>()), made by the first
// collider that is enabled.
//
// Every frame at the physics stage each body is moved to its object's transform (teleported,
// with zero gravity and no sleeping, so sensors always see each other), Box2D steps, and the
// touching pairs are compared with the previous frame's: the differences are delivered as
// onTriggerEnter/onTriggerExit to every live behaviour on both objects, after the step, never
// from inside Box2D. A pair counts when at least one of its colliders is a trigger.
//
// A collider switched off or destroyed while it touches others delivers their exits at once,
// inside that setEnabled/setActive/destroy step (its object is still whole then), once.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/World.h"

class b2World;

namespace engine {

class Collider2D;

class Physics2D : public Service {
 public:
  explicit Physics2D(World& world);
  ~Physics2D() override;

  /// The topmost enabled collider containing the world point: the one whose object's sprite is
  /// drawn last (sorting layer, then sortingOrder, then creation order; an object without a
  /// sprite counts as layer Default, order 0). nullptr when there is none.
  Collider2D* overlapPoint(Vec2 world);
  /// Every enabled collider containing the point, topmost first.
  std::vector<Collider2D*> overlapPointAll(Vec2 world);
  /// The two colliders touch (as of the last physics stage).
  bool touching(const Collider2D& a, const Collider2D& b) const;
  /// Colliders switched on.
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

  /// Moves every body to its object's transform now (queries do it themselves).
  void syncTransforms();
  /// The physics stage: sync, step, deliver trigger changes.
  void step(float dt);

  b2World& box2d() { return *b2_; }

 private:
  friend class Collider2D;
  struct Pair {
    Collider2D* a;
    Collider2D* b;
    bool trigger;  // enter was delivered, so exit is owed
  };
  /// Gives the collider its body until the returned Registration ends.
  [[nodiscard]] Registration attach(Collider2D& c);
  void detach(Collider2D& c);
  void sync(Collider2D& c);
  void deliver(Collider2D& a, Collider2D& b, bool enter);

  World& world_;
  std::unique_ptr<b2World> b2_;
  Registration hook_;
  /// The colliders under a point into hits_, topmost first.
  void collectHits(Vec2 pt);
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> hits_;
  std::vector<Pair> touching_;  // only live colliders: detach removes theirs
  // Lists of one step, kept with their storage from step to step.
  std::vector<std::pair<Collider2D*, Collider2D*>> stepNow_;
  std::vector<Pair> stepExits_, stepEnters_;
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> stepRefs_;
  /// Expires with the service: a collider outliving it has no body left to remove.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Drawing-order key of an object for pointer hits: bigger is drawn later (on top).
struct DrawOrderKey {
  int layer = 0;
  int order = 0;
  long rank = 0;
  bool operator<(const DrawOrderKey& o) const {
    if (layer != o.layer) return layer < o.layer;
    if (order != o.order) return order < o.order;
    return rank < o.rank;
  }
};

}  // namespace engine
