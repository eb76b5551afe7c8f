/*
 * Registers AudioSource with the type registry under its name, based on Behaviour.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace engine {

void registerAudioComponents(TypeRegistry& r) { r.add<AudioSource, Behaviour>("AudioSource"); }

}  // namespace engine
