/*
 * Registers this directory's component types with the type registry and asks the scene library to
 * have the chosen car's art ready for the WorkShop scene. The car's path is passed by address
 * rather than read here, so registration does not fix which car it will be. A new component type
 * needs both its header above and an add call below.
 */
#include "game/workshop/WorkshopComponents.h"

#include "engine/core/Reflect.h"
#include "engine/data/SceneLibrary.h"
#include "game/road/LevelSelection.h"
#include "game/workshop/CarPhoto.h"
#include "game/workshop/ActiveTyreHint.h"
#include "game/workshop/GeneralFunctions.h"
#include "game/workshop/ItemsDrag.h"
#include "game/workshop/LockedWobble.h"
#include "game/workshop/PraisePop.h"
#include "game/workshop/ScaleUpDownIndication.h"
#include "game/workshop/ShapeHints.h"
#include "game/workshop/SoundParticlesController.h"
#include "game/workshop/StickerButton.h"
#include "game/workshop/StickerTray.h"
#include "game/workshop/ToolAutoWork.h"
#include "game/workshop/Tyre.h"
#include "game/workshop/WorkShop.h"
#include "game/workshop/WorkshopButton.h"
#include "game/workshop/terynaam.h"

void registerWorkshopComponents(engine::TypeRegistry& r) {
  using engine::Behaviour;
  // The registered names are plain text, separate from the class names: renaming a class does not
  // change its string, and WorkShop and WorkshopButton differ in the case of the s.
  r.add<CarPhoto, Behaviour>("CarPhoto");
  r.add<ActiveTyreHint, Behaviour>("ActiveTyreHint");
  r.add<GeneralFunctions, Behaviour>("GeneralFunctions");
  r.add<ItemsDrag, Behaviour>("ItemsDrag");
  r.add<LockedWobble, Behaviour>("LockedWobble");
  r.add<PraisePop, Behaviour>("PraisePop");
  r.add<ScaleUpDownIndication, Behaviour>("ScaleUpDownIndication");
  r.add<ShapeHints, Behaviour>("ShapeHints");
  r.add<SoundParticlesController, Behaviour>("SoundParticlesController");
  r.add<StickerButton, Behaviour>("StickerButton");
  r.add<StickerTray, Behaviour>("StickerTray");
  r.add<ToolAutoWork, Behaviour>("ToolAutoWork");
  r.add<Tyre, Behaviour>("Tyre");
  r.add<WorkShop, Behaviour>("WorkShop");
  // The workshop washes the chosen car: its art, painting layers included, comes with the load.
  engine::SceneLibrary::addArtAhead("WorkShop", &LevelSelection::chosenCarPath);
  r.add<WorkshopButton, Behaviour>("WorkshopButton");
  r.add<terynaam, Behaviour>("terynaam");
}
