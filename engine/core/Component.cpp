/*
 * Forwards a component's transform and world lookups to its owner, so it must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return *owner_->world(); }

ENGINE_COMPONENT(Behaviour, Component)
}  // namespace engine
