#include "engine/ui/Image.h"

namespace engine {

ENGINE_COMPONENT(Image, Behaviour)

}  // namespace engine
