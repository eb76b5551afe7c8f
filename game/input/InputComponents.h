// Registration of game/input's component types (see engine/core/Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
}
void registerInputComponents(engine::TypeRegistry& registry);
