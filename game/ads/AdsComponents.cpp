#include "game/ads/AdsComponents.h"

#include "engine/core/Reflect.h"

// One line per component type of this folder: r.add<Type, engine::Behaviour>("Type");
void registerAdsComponents(engine::TypeRegistry& r) { (void)r; }
