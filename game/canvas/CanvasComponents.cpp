/*
 * Registers VelmorMasking under its class name, with Behaviour as its base.
 */
#include "game/canvas/CanvasComponents.h"

#include "engine/core/Reflect.h"
#include "game/canvas/VelmorMasking.h"

void registerCanvasComponents(engine::TypeRegistry& r) { r.add<VelmorMasking, engine::Behaviour>("VelmorMasking"); }
