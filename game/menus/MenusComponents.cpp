#include "game/menus/MenusComponents.h"

#include "engine/core/Reflect.h"

// One line per component type of this folder: r.add<Type, engine::Behaviour>("Type");
void registerMenusComponents(engine::TypeRegistry& r) { (void)r; }
