/*
 * Drives the exit question with two tweens: enabling it locks the menu buttons and slides the
 * panel in, and answering no slides it out. The buttons come back and the object is hidden in the
 * completion callback of the second tween, so the menu stays locked during the motion.
 */
#include "game/menus/ExitPopup.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"
#include "game/menus/MenuSounds.h"

ENGINE_COMPONENT(ExitPopup, engine::Behaviour)

void ExitPopup::onEnable() { slideIntoScene(); }

void ExitPopup::setMenuButtons(bool on) {
  menus::setButtonEnabled(btnPrivacyPolicy.get(), on);
  menus::setButtonEnabled(btnPlay.get(), on);
}

void ExitPopup::slideIntoScene() {
  setMenuButtons(false);
  engine::Object* panel = popup.get();
  if (!panel) {
    engine::Log::error("ExitPopup: no popup to slide", &object());
    return;
  }
  // This target is a world x, while the slide out in btnNoClicked uses a local x, so the two
  // numbers are not on the same scale if the parent is moved or scaled.
  engine::tweenMoveX(world().service<engine::Tweens>(), panel->transform(), 0.0f, 1.0f)
      .setEase(engine::Ease::OutElastic, 0.0f, 0.8f)
      .onComplete([] { engine::Log::info("Slides"); });
}

void ExitPopup::btnYesClicked() {
  if (engine::Button* yes = btnYes.get()) menus::playSound(&yes->object());
  if (engine::Platform* p = world().platform()) p->quit();
}

void ExitPopup::btnNoClicked() {
  if (engine::Button* no = btnNo.get()) menus::playSound(&no->object());
  engine::Object* panel = popup.get();
  if (!panel) {
    engine::Log::error("ExitPopup: no popup to slide", &object());
    return;
  }
  // The callback runs after this method has returned, so it holds a handle and checks it in case
  // the popup has gone by then.
  engine::Ref<ExitPopup> self(this);
  engine::tweenLocalMoveX(world().service<engine::Tweens>(), panel->transform(), 2847.0f, 0.3f)
      .setEase(engine::Ease::InElastic, 0.0f, 0.8f)
      .onComplete([self] {
        ExitPopup* p = self.get();
        if (!p) return;
        p->setMenuButtons(true);
        // Hiding the object is what lets the next activation run onEnable and slide the panel in
        // again.
        p->object().setActive(false);
      });
}
