// Registration of game/menus's component types (see engine/core/Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
}
void registerMenusComponents(engine::TypeRegistry& registry);
