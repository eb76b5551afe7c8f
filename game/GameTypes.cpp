/*
 * Passes one registry through the engine's registration and then through seven module functions in
 * turn. A further component module needs its own call here before scenes can name its types.
 */
#include "game/GameTypes.h"

#include "engine/data/EngineTypes.h"
#include "game/ads/AdsComponents.h"
#include "game/canvas/CanvasComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/input/InputComponents.h"
#include "game/menus/MenusComponents.h"
#include "game/road/RoadComponents.h"
#include "game/workshop/WorkshopComponents.h"

void registerGameTypes(engine::TypeRegistry& r) {
  engine::registerEngineTypes(r);
  registerCanvasComponents(r);
  registerWorkshopComponents(r);
  registerFlowComponents(r);
  registerRoadComponents(r);
  registerMenusComponents(r);
  registerAdsComponents(r);
  registerInputComponents(r);
}
