#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PointerRouter.h"

namespace engine {
// Registered (though never created by a scene) so that box and circle colliders inherit its fields.
ENGINE_COMPONENT(Collider2D, Behaviour)

Collider2D::~Collider2D() {
  // Normally onDisable has removed the body; a collider freed without its steps (a world torn
  // down around it) still must not leave a body pointing at it.
  bodyHeld_.end();
}

void Collider2D::onBuilt() {
  // The services it joins when switched on are made with the scene, not in the middle of play.
  world().service<PointerRouter>();
  world().service<Physics2D>();
}

void Collider2D::onEnable() {
  world().service<PointerRouter>();
  if (!bodyHeld_.active()) bodyHeld_ = world().service<Physics2D>().attach(*this);
}

void Collider2D::onDisable() { bodyHeld_.end(); }

bool Collider2D::overlapPoint(Vec2 p) const {
  if (!body_) return false;
  auto* phys = world().findService<Physics2D>();
  if (!phys) return false;
  phys->sync(const_cast<Collider2D&>(*this));
  for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
    if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
  return false;
}

}  // namespace engine
