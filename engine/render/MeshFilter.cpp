/*
 * Ties MeshFilter to the component system as a Behaviour.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_COMPONENT(MeshFilter, Behaviour)

}  // namespace engine
