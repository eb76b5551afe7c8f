// Registration of game/canvas's component types (see engine/core/Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
}
void registerCanvasComponents(engine::TypeRegistry& registry);
