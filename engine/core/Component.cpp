#include "engine/core/Component.h"

#include "engine/core/Reflect.h"

namespace engine {
CARWASH_COMPONENT(Behaviour, Component)
}  // namespace engine
