/*
 * Slides the privacy notice in when its object is enabled and out again on OK, then hands control
 * back to the main menu. The menu's privacy and play buttons are disabled for as long as the
 * notice is up. OK only starts the slide; the work of closing waits in slideOutDone, which runs
 * when the tween completes. The website and consent buttons leave the notice open and go through
 * the parent gate.
 */
#include "game/menus/PrivacyPolicyController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/menus/ConcentAndPolicy.h"
#include "game/menus/Links.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuSounds.h"
#include "game/menus/ParentGate.h"

ENGINE_COMPONENT(PrivacyPolicyController, engine::Behaviour)

void PrivacyPolicyController::onEnable() {
  if (!parentGate)
    engine::Log::error("PrivacyPolicyController needs a parentGate: without one its links are not opened", &object());
  slideIntoScene();
}

void PrivacyPolicyController::slideIntoScene() {
  menus::setButtonEnabled(btnPrivacyPolicy.get(), false);
  menus::setButtonEnabled(btnPlay.get(), false);
  engine::Object* panel = mainObject.get();
  if (!panel) {
    engine::Log::error("PrivacyPolicyController: no mainObject to slide", &object());
    return;
  }
  engine::tweenMoveX(world().service<engine::Tweens>(), panel->transform(), 0.0f, 0.5f);
}

void PrivacyPolicyController::btnOk() {
  menus::playSound(okButton.get());
  engine::Object* panel = mainObject.get();
  if (!panel) {
    engine::Log::error("PrivacyPolicyController: no mainObject to slide", &object());
    return;
  }
  // No guard against a second OK during the slide-out: its completion runs the same steps
  // again, and by then the first run is already recorded, so nothing more is stored.
  engine::Ref<PrivacyPolicyController> self(this);
  // The tween may outlast this controller, so its completion holds a Ref and does nothing once the
  // controller is gone.
  engine::tweenLocalMoveX(world().service<engine::Tweens>(), panel->transform(), -1663.0f, 0.5f).onComplete([self] {
    if (PrivacyPolicyController* p = self.get()) p->slideOutDone();
  });
}

// Closes the notice in order: menu enabled, banner shown if the network is already up, first run
// recorded, own object switched off. On a first run the preference reads 0, so ShowAd is called
// and 1 is stored; the next MainMenu::onStart then takes its later-run path. When the notice was
// reopened from the menu the preference is already 1 and that block is skipped.
void PrivacyPolicyController::slideOutDone() {
  engine::Camera* cam = engine::Camera::main(world());
  MainMenu* menu = cam ? cam->object().getComponent<MainMenu>() : nullptr;
  if (menu) {
    menu->StartMainMenu();
  } else {
    engine::Log::error("PrivacyPolicyController: no MainMenu on the main camera", &object());
  }
  if (MobAdsNetwork::initialized(world())) {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(world()).get()) ads->showBanner();
  }
  if (world().prefs().getInt("FirstTimeGamePlay", 0) == 0) {
    if (MainMenu* m = MainMenu::instance(world()).get()) m->ShowAd();
    world().prefs().setInt("FirstTimeGamePlay", 1);
  }
  menus::setButtonEnabled(btnPrivacyPolicy.get(), true);
  menus::setButtonEnabled(btnPlay.get(), true);
  // This goes through the scene's own reference, so the back key is enabled even when the main
  // camera carries no MainMenu.
  if (MainMenu* m = mainMenu.get()) m->blExitPopup = true;
  // Kept for last, after the steps that use this object; MainMenu sets it active again to reopen
  // the notice.
  object().setActive(false);
}

void PrivacyPolicyController::btnVisitWebsite() {
  menus::playSound(visitWebsite.get());
  menus::openLink(world(), visitWebsiteLink, parentGate.get(), "PrivacyPolicyController.btnVisitWebsite", &object());
}

void PrivacyPolicyController::btnChangeConsent() {
  ConcentAndPolicy* c = consent.get();
  if (!c) {
    engine::Log::error("PrivacyPolicyController: no consent panel to show", &object());
    return;
  }
  // Captured as a Ref because the gate may run `show` much later, when the consent panel may no
  // longer exist.
  engine::Ref<ConcentAndPolicy> panel(c);
  auto show = [panel] {
    if (ConcentAndPolicy* p = panel.get()) p->AskAgain();
  };
  if (ParentGate* gate = parentGate.get()) {
    // A wrong tap or a closed gate drops `show`, so the consent panel then stays as it is.
    gate->ask(show);
  } else {
    show();
  }
}
