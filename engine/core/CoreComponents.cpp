/*
 * Registers Behaviour, under that name, in the registry the caller passes in.
 */
#include "engine/core/CoreComponents.h"

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

void registerCoreComponents(TypeRegistry& r) { r.add<Behaviour, Component>("Behaviour"); }

}  // namespace engine
