#include "game/road/RoadComponents.h"

#include "engine/core/Reflect.h"

// One line per component type of this folder: r.add<Type, engine::Behaviour>("Type");
void registerRoadComponents(engine::TypeRegistry& r) { (void)r; }
