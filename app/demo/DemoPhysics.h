// The demo's physics, sound and effects corner: a sprite to drag with the pointer, a zone that
// chimes when the dragged sprite enters it, and a button sprite that bursts particles when
// clicked.
#pragma once

#include <string>

#include "engine/core/World.h"

namespace demo {

/// Adds the corner to a scene being built. `chimePath` is the zone's sound (missing: silent).
void addPhysicsDemo(engine::World& world, const std::string& chimePath);

}  // namespace demo
