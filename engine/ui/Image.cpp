#include "engine/ui/Image.h"

namespace engine {

CARWASH_COMPONENT(Image, Behaviour)

}  // namespace engine
