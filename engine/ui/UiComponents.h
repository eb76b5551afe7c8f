// Registration of engine/ui's component types (see Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
void registerUiComponents(TypeRegistry& registry);
}  // namespace engine
