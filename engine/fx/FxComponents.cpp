/*
 * Registers three component types, each with its base type and the name that scene data uses for
 * it.
 */
#include "engine/fx/FxComponents.h"

#include "engine/core/Reflect.h"
#include "engine/fx/Animator.h"
#include "engine/fx/AnimatorStateClip.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void registerFxComponents(TypeRegistry& r) {
  r.add<ParticleSystem, Behaviour>("ParticleSystem");
  r.add<Animator, Behaviour>("Animator");
  r.add<AnimatorStateClip, Component>("AnimatorStateClip");
}

}  // namespace engine
