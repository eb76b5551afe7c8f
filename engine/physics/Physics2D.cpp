#include "engine/physics/Physics2D.h"


#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PointerRouter.h"
#include "engine/physics/ShapeRoom.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

Collider2D* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// Two colliders of one object never touch.
class SameObjectFilter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    Collider2D* ca = colliderOf(a);
    Collider2D* cb = colliderOf(b);
    return ca && cb && &ca->object() != &cb->object();
  }
};
SameObjectFilter sameObjectFilter;

std::vector<Ref<Behaviour>> liveBehaviours(const Object& o) {
  std::vector<Ref<Behaviour>> out;
  for (auto& c : o.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()))
      if (b->isActiveAndEnabled()) out.emplace_back(*b);
  return out;
}

}  // namespace

// --- Physics2D ----------------------------------------------------------------------------------

Physics2D::Physics2D(World& world) : world_(world), b2_(std::make_unique<b2World>(b2Vec2(0, 0))) {
  b2_->SetAllowSleeping(false);
  b2_->SetContactFilter(&sameObjectFilter);
  hook_ = world_.addHook(FrameSlot::Physics, [this] { step(world_.time().deltaTime); });
  colliders_.reserve(64);  // the colliders of a scene, so that switching one on never grows the list
  hits_.reserve(16);
  // Box2D keeps the blocks it hands out (bodies, fixtures, shapes) by size, in pieces it takes
  // from the heap when a size is first asked for: a box and a circle made and removed now leave
  // those pieces to the colliders switched on in play. The bodies are made switched off, so
  // they never reach the broad phase and what it numbers stays as it was.
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  for (const b2Shape* shape : {static_cast<const b2Shape*>(&box), static_cast<const b2Shape*>(&circle)}) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.enabled = false;
    b2Body* body = b2_->CreateBody(&def);
    b2FixtureDef fd;
    fd.shape = shape;
    fd.isSensor = true;
    body->CreateFixture(&fd);
    b2_->DestroyBody(body);
  }
}

Physics2D::~Physics2D() {
  for (Collider2D* c : colliders_) c->body_ = nullptr;  // the b2World frees the bodies
}

Registration Physics2D::attach(Collider2D& c) {
  if (c.body_) return {};
  b2BodyDef def;
  def.type = b2_dynamicBody;  // sensors only report contacts that involve a dynamic body
  def.gravityScale = 0;
  def.allowSleep = false;
  def.fixedRotation = true;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.body_ = b2_->CreateBody(&def);
  c.hasShape_ = false;
  colliders_.push_back(&c);
  sync(c);
  return Registration([this, &c, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) detach(c);
  });
}

void Physics2D::detach(Collider2D& c) {
  if (!c.body_) return;
  // Take this collider's pairs out first, so the exits below are the only ones, then remove the
  // body (Box2D's own end-contact during DestroyBody goes nowhere: no listener is set).
  std::vector<Pair> gone;
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (it->a == &c || it->b == &c) {
      gone.push_back(*it);
      it = touching_.erase(it);
    } else {
      ++it;
    }
  }
  b2_->DestroyBody(c.body_);
  c.body_ = nullptr;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  Ref<Collider2D> self(c);
  for (const Pair& p : gone) {
    if (!p.trigger) continue;
    Collider2D* other = p.a == &c ? p.b : p.a;
    // A handler of an earlier exit may have switched the other collider off (its own exits
    // were delivered then) or destroyed it.
    bool otherLive = std::find(colliders_.begin(), colliders_.end(), other) != colliders_.end();
    if (!otherLive || !self) continue;
    deliver(c, *other, false);
  }
}

void Physics2D::sync(Collider2D& c) {
  if (!c.body_) return;
  const Transform& t = c.transform();
  const Vec3 p = t.position();
  const Vec3 s3 = t.lossyScale();
  const Vec2 s{s3.x, s3.y};
  const float angle = t.rotation() * kDeg2Rad;
  if (!c.hasShape_ || !(s == c.builtScale_) || !(c.offset == c.builtOffset_) || !(c.shapeSize() == c.builtSize_)) {
    while (b2Fixture* f = c.body_->GetFixtureList()) c.body_->DestroyFixture(f);
    ShapeRoom room;
    if (const b2Shape* shape = c.makeShape(s, room)) {
      b2FixtureDef fd;
      fd.shape = shape;
      fd.isSensor = true;  // colliders never push each other; they only report overlap
      fd.density = 0;
      fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
      c.body_->CreateFixture(&fd);
    }
    c.builtScale_ = s;
    c.builtOffset_ = c.offset;
    c.builtSize_ = c.shapeSize();
    c.hasShape_ = true;
    c.syncedPos_ = {p.x + 1, p.y};  // force the move below
  }
  if (!(c.syncedPos_ == p.xy()) || c.syncedAngle_ != angle) {
    c.body_->SetTransform(b2Vec2(p.x, p.y), angle);
    c.syncedPos_ = p.xy();
    c.syncedAngle_ = angle;
  }
  c.body_->SetLinearVelocity(b2Vec2(0, 0));
  c.body_->SetAngularVelocity(0);
}

void Physics2D::syncTransforms() {
  for (Collider2D* c : colliders_) sync(*c);
}

void Physics2D::step(float dt) {
  syncTransforms();
  b2_->Step(std::max(dt, 0.0f), 1, 1);

  // Touching pairs now, each once, in a stable order (collider enable order).
  // Enable order by position in the list (a handful of colliders; no map to build per step).
  auto order = [this](const Collider2D* c) {
    return static_cast<size_t>(std::find(colliders_.begin(), colliders_.end(), c) - colliders_.begin());
  };
  auto& now = stepNow_;
  now.clear();
  for (b2Contact* k = b2_->GetContactList(); k; k = k->GetNext()) {
    if (!k->IsTouching() || !k->IsEnabled()) continue;
    Collider2D* a = colliderOf(k->GetFixtureA());
    Collider2D* b = colliderOf(k->GetFixtureB());
    if (!a || !b || a == b) continue;
    if (order(a) > order(b)) std::swap(a, b);
    now.emplace_back(a, b);
  }
  std::sort(now.begin(), now.end(), [&](const auto& x, const auto& y) {
    const size_t xa = order(x.first), ya = order(y.first);
    return xa != ya ? xa < ya : order(x.second) < order(y.second);
  });
  now.erase(std::unique(now.begin(), now.end()), now.end());

  auto same = [](const Pair& p, Collider2D* a, Collider2D* b) { return (p.a == a && p.b == b) || (p.a == b && p.b == a); };
  auto& exits = stepExits_;
  exits.clear();
  for (auto it = touching_.begin(); it != touching_.end();) {
    bool still = std::any_of(now.begin(), now.end(), [&](const auto& n) { return same(*it, n.first, n.second); });
    if (still) {
      ++it;
    } else {
      exits.push_back(*it);
      it = touching_.erase(it);
    }
  }
  auto& enters = stepEnters_;
  enters.clear();
  for (auto& n : now) {
    bool known = std::any_of(touching_.begin(), touching_.end(), [&](const Pair& p) { return same(p, n.first, n.second); });
    if (known) continue;
    Pair p{n.first, n.second, false};
    touching_.push_back(p);
    if (n.first->isTrigger || n.second->isTrigger) enters.push_back(p);
  }

  // Deliver. Handlers may switch colliders off or destroy objects: check each pair again.
  auto& refs = stepRefs_;
  refs.clear();
  for (auto& p : exits)
    if (p.trigger) refs.emplace_back(*p.a, *p.b);
  for (auto& r : refs)
    if (r.first && r.second) deliver(*r.first.get(), *r.second.get(), false);
  refs.clear();
  for (auto& p : enters) refs.emplace_back(*p.a, *p.b);
  for (auto& r : refs) {
    Collider2D* a = r.first.get();
    Collider2D* b = r.second.get();
    if (!a || !b) continue;
    // An earlier handler may have switched one of them off: then the pair is gone, and as its
    // enter was never delivered no exit was either.
    auto it = std::find_if(touching_.begin(), touching_.end(), [&](const Pair& p) { return same(p, a, b); });
    if (it == touching_.end()) continue;
    it->trigger = true;
    deliver(*a, *b, true);
  }
  refs.clear();
}

void Physics2D::deliver(Collider2D& a, Collider2D& b, bool enter) {
  Ref<Collider2D> ra(a), rb(b);
  auto toA = liveBehaviours(a.object());
  auto toB = liveBehaviours(b.object());
  for (auto& h : toA) {
    Behaviour* x = h.get();
    Collider2D* other = rb.get();
    if (!x || !other || !x->isActiveAndEnabled()) continue;
    enter ? x->onTriggerEnter(*other) : x->onTriggerExit(*other);
  }
  for (auto& h : toB) {
    Behaviour* x = h.get();
    Collider2D* other = ra.get();
    if (!x || !other || !x->isActiveAndEnabled()) continue;
    enter ? x->onTriggerEnter(*other) : x->onTriggerExit(*other);
  }
}

bool Physics2D::touching(const Collider2D& a, const Collider2D& b) const {
  return std::any_of(touching_.begin(), touching_.end(),
                     [&](const Pair& p) { return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a); });
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 pt) {
  collectHits(pt);
  return hits_;
}

void Physics2D::collectHits(Vec2 pt) {
  syncTransforms();
  std::vector<Collider2D*>& hits = hits_;  // storage kept from query to query
  hits.clear();
  b2Vec2 q(pt.x, pt.y);
  for (Collider2D* c : colliders_) {
    for (const b2Fixture* f = c->body_->GetFixtureList(); f; f = f->GetNext())
      if (f->TestPoint(q)) {
        hits.push_back(c);
        break;
      }
  }
  if (hits.size() < 2) return;
  // Creation rank of every object, for the last tie-break.
  std::unordered_map<const Object*, long> rank;
  long r = 0;
  for (Object* o : world_.allObjects()) rank[o] = r++;
  SortingLayers& layers = SortingLayers::of(world_);
  auto key = [&](const Collider2D* c) {
    DrawOrderKey k;
    const Object& o = c->object();
    if (auto* sr = o.getComponent<SpriteRenderer>()) {
      k.layer = layers.order(sr->sortingLayerName);
      k.order = sr->sortingOrder;
    }
    k.rank = rank[&o];
    return k;
  };
  std::stable_sort(hits.begin(), hits.end(), [&](const Collider2D* x, const Collider2D* y) { return key(y) < key(x); });
}

Collider2D* Physics2D::overlapPoint(Vec2 pt) {
  collectHits(pt);
  return hits_.empty() ? nullptr : hits_.front();
}

}  // namespace engine
