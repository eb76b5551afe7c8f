#include "game/workshop/Tyre.h"

CARWASH_COMPONENT(Tyre, engine::Behaviour)
