// Registration of game/road's component types (see engine/core/Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
}
void registerRoadComponents(engine::TypeRegistry& registry);
