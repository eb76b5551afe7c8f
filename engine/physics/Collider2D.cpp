#include "engine/physics/Collider2D.h"

#include "engine/core/Reflect.h"

namespace engine {
// Registered (though never created by a scene) so that box and circle colliders inherit its fields.
ENGINE_COMPONENT(Collider2D, Behaviour)
}  // namespace engine
