/*
 * Hooks a data-only component, a list of objects, into the engine.
 */
#include "game/flow/ControlButtons.h"

ENGINE_COMPONENT(ControlButtons, engine::Behaviour)
