#include "game/flow/FlowComponents.h"

#include "engine/core/Reflect.h"
#include "game/flow/ScreenFader.h"

// One line per component type of this folder: r.add<Type, engine::Behaviour>("Type");
void registerFlowComponents(engine::TypeRegistry& r) { r.add<ScreenFader, engine::Behaviour>("ScreenFader"); }
