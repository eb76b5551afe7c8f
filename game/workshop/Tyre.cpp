/*
 * Makes the tyre marker, plain data without behaviour, an engine component.
 */
#include "game/workshop/Tyre.h"

ENGINE_COMPONENT(Tyre, engine::Behaviour)
