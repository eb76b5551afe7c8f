/*
 * Runs the menu scene from its start: a preference decides between showing the privacy notice and
 * enabling the menu at once. The flag blExitPopup is the menu's switch for the back key, and the
 * notice and language panels write it too. Each frame with a back press goes to one receiver,
 * tried in order: parent gate, grown-ups' settings, then the exit popup or the settings panel.
 */
#include "game/menus/MainMenu.h"

#include "game/menus/GrownUpSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/flow/SettingPanel.h"
#include "game/menus/Links.h"
#include "game/menus/MenuSounds.h"
#include "game/menus/ParentGate.h"

ENGINE_COMPONENT(MainMenu, engine::Behaviour)


void MainMenu::onStart() {
  instance(world()) = this;
  if (!parentGate) engine::Log::error("MainMenu needs a parentGate: without one its links are not opened", &object());
  world().service<engine::Input>().multiTouchEnabled = false;
  if (engine::Platform* p = world().platform()) p->setSleepTimeout(-1);  // never sleep

  // The flag turns 1 when the notice has slid out after its OK, so quitting before that shows the
  // notice again next time.
  if (world().prefs().getInt("FirstTimeGamePlay", 0) == 0) {
    engine::Log::info("1st Time Play");
    if (engine::Object* notice = privacyPolicyPopup.get()) notice->setActive(true);
    // Leaves before the buttons and the back key are enabled; StartMainMenu does both once the
    // notice has closed.
    return;
  }
  engine::Log::info("2nd Time Play");
  if (MobAdsNetwork::initialized(world())) {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(world()).get()) ads->showBanner();
  }
  ShowAd();
  PopupButtons();
  blExitPopup = true;
}

void MainMenu::ShowAd() {
  // Makes repeated calls harmless once the network is up: both onStart and the closing notice call
  // this.
  if (MobAdsNetwork::initialized(world())) return;
  MobAdsNetwork* ads = MobAdsNetwork::instance(world()).get();
  if (!ads) {
    engine::Log::error("MainMenu: no advertising manager to start", &object());
    return;
  }
  ads->InitializeAds();
}

void MainMenu::StartMainMenu() {
  PopupButtons();
  blExitPopup = true;
}

void MainMenu::PopupButtons() {
  for (auto& b : buttons) menus::setButtonEnabled(b.get(), true);
}

void MainMenu::onFrame() {
  if (!world().service<engine::Input>().backPressed()) return;
  // An open parent gate is the thing on top: the back key closes it and nothing else, whether
  // the star or the privacy notice (where the menu is inert) opened it.
  if (ParentGate* gate = parentGate.get(); gate && gate->isOpen()) {
    gate->close();
    return;
  }
  // Then the grown-ups' settings, when they are open.
  if (GrownUpSettings* settings = GrownUpSettings::in(world()); settings && settings->isOpen()) {
    settings->close();
    return;
  }
  if (!blExitPopup) return;
  engine::Object* popup = exitPopup.get();
  // A popup already showing is left as it is: a second back press neither reopens nor closes it
  // here.
  if (!popup || popup->activeSelf()) return;
  SettingPanel* panel = SettingPanel::instance(world()).get();
  const bool menuOpen = panel && panel->openMenu;
  if (!menuOpen) {
    popup->setActive(true);
  } else {
    // Closing the settings panel is a routine, so it is started on this behaviour and not simply
    // called.
    startRoutine(panel->CloseSettingsPanel());
  }
}

void MainMenu::btnPrivacyPolicyClicked() {
  if (MobAdsNetwork::initialized(world())) {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(world()).get()) ads->HideBanner();
  }
  if (engine::Object* notice = privacyPolicyPopup.get()) notice->setActive(true);
  // The back key stays ignored until the notice's slide-out sets this to true again.
  blExitPopup = false;
}

void MainMenu::btnRateUsClicked() {
  menus::openLink(world(), menus::storePageLink(storeWebHost, packageName), parentGate.get(), "MainMenu.btnRateUsClicked",
                  &object());
}

void MainMenu::btnExitClicked() {
  engine::Object* popup = exitPopup.get();
  if (popup && !popup->activeSelf()) popup->setActive(true);
}
