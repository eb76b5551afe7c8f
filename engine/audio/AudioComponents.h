// Registration of engine/audio's component types (see Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
void registerAudioComponents(TypeRegistry& registry);
}  // namespace engine
