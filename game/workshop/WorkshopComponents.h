// Registration of game/workshop's component types (see engine/core/Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
}
void registerWorkshopComponents(engine::TypeRegistry& registry);
