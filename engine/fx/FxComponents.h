// Registration of engine/fx's component types (see Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
void registerFxComponents(TypeRegistry& registry);
}  // namespace engine
