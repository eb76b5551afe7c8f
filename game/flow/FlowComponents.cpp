/*
 * Gives the engine's type registry this folder's eight component types, each with
 * engine::Behaviour as its base. The string is the name a scene file writes in "type", as the
 * sample in SceneButton.h shows, so changing one also means changing the scenes that use it.
 */
#include "game/flow/FlowComponents.h"

#include "engine/core/Reflect.h"
#include "game/flow/BgSoundController.h"
#include "game/flow/ControlButtons.h"
#include "game/flow/LoadingBar.h"
#include "game/flow/NextButtonEventClick.h"
#include "game/flow/SceneButton.h"
#include "game/flow/ScreenFader.h"
#include "game/flow/SettingPanel.h"
#include "game/flow/SettingsMenuButton.h"

// One line per component type of this folder: r.add<Type, engine::Behaviour>("Type");
void registerFlowComponents(engine::TypeRegistry& r) {
  r.add<ScreenFader, engine::Behaviour>("ScreenFader");
  r.add<SettingPanel, engine::Behaviour>("SettingPanel");
  r.add<BgSoundController, engine::Behaviour>("BgSoundController");
  r.add<NextButtonEventClick, engine::Behaviour>("NextButtonEventClick");
  r.add<ControlButtons, engine::Behaviour>("ControlButtons");
  r.add<LoadingBar, engine::Behaviour>("LoadingBar");
  r.add<SettingsMenuButton, engine::Behaviour>("SettingsMenuButton");
  r.add<SceneButton, engine::Behaviour>("SceneButton");
}
