#include "registry/RegisterAll.h"

namespace registry {
// Types still register themselves from static objects in their modules.
void registerAll() {}
}  // namespace registry
