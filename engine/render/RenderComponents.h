// Registration of engine/render's component types (see Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
void registerRenderComponents(TypeRegistry& registry);
}  // namespace engine
