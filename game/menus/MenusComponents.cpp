#include "game/menus/MenusComponents.h"

#include "engine/core/Reflect.h"
#include "game/menus/ConcentAndPolicy.h"
#include "game/menus/ConfirmationPopup.h"
#include "game/menus/ExitPopup.h"
#include "game/menus/FirstStartArt.h"
#include "game/menus/GrownUpSettings.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuButton.h"
#include "game/menus/ParentGate.h"
#include "game/menus/PrivacyPolicyController.h"

// One line per component type of this folder: r.add<Type, engine::Behaviour>("Type");
void registerMenusComponents(engine::TypeRegistry& r) {
  r.add<MainMenu, engine::Behaviour>("MainMenu");
  r.add<ExitPopup, engine::Behaviour>("ExitPopup");
  r.add<PrivacyPolicyController, engine::Behaviour>("PrivacyPolicyController");
  r.add<ConcentAndPolicy, engine::Behaviour>("ConcentAndPolicy");
#ifdef __EMSCRIPTEN__
  // A page's art comes from the browser, in frames after it is asked for: the panels of a first
  // start, which its first frame shows, are asked for with the scene's own art.
  addFirstStartArt();
#endif
  r.add<ConfirmationPopup, engine::Behaviour>("ConfirmationPopup");
  r.add<ParentGate, engine::Behaviour>("ParentGate");
  r.add<MenuButton, engine::Behaviour>("MenuButton");
  r.add<GrownUpSettings, engine::Behaviour>("GrownUpSettings");
}
