// Registration of engine/core's component types (see Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
void registerCoreComponents(TypeRegistry& registry);
}  // namespace engine
