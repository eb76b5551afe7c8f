#include "engine/render/MeshFilter.h"

namespace engine {

CARWASH_COMPONENT(MeshFilter, Behaviour)

}  // namespace engine
