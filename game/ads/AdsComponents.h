// Registration of game/ads's component types (see engine/core/Reflect.h).
#pragma once

namespace engine {
class TypeRegistry;
}
void registerAdsComponents(engine::TypeRegistry& registry);
