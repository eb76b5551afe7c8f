#include "game/input/InputComponents.h"

#include "engine/core/Reflect.h"

// One line per component type of this folder: r.add<Type, engine::Behaviour>("Type");
void registerInputComponents(engine::TypeRegistry& r) { (void)r; }
