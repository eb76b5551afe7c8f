#include "engine/core/Component.h"

#include "engine/core/Reflect.h"

namespace engine {
ENGINE_COMPONENT(Behaviour, Component)
}  // namespace engine
