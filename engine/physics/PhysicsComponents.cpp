#include "engine/physics/PhysicsComponents.h"

#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

void registerPhysicsComponents(TypeRegistry& r) {
  // Collider2D is never made by a scene; registered so that box and circle inherit its fields.
  r.add<Collider2D, Behaviour>("Collider2D");
  r.add<BoxCollider2D, Collider2D>("BoxCollider2D");
  r.add<CircleCollider2D, Collider2D>("CircleCollider2D");
  r.add<MeshCollider, Behaviour>("MeshCollider");
}

}  // namespace engine
