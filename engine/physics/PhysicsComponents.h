// Registration of engine/physics's component types (see Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
void registerPhysicsComponents(TypeRegistry& registry);
}  // namespace engine
