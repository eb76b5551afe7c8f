// Registration of game/flow's component types (see engine/core/Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
}
void registerFlowComponents(engine::TypeRegistry& registry);
