#include "game/menus/ConfirmationPopup.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/PauseArbiter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/flow/SettingPanel.h"
#include "game/menus/MenuSounds.h"

ENGINE_COMPONENT(ConfirmationPopup, engine::Behaviour)


namespace {

const engine::Color kDim{0, 0, 0, 0.5f};
const engine::Color kClear{0, 0, 0, 0};

void setImageColor(engine::Object* o, engine::Color c) {
  if (auto* img = o ? o->getComponent<engine::Image>() : nullptr) img->color = c;
}

engine::AudioSource* bgSound(engine::World& w, const engine::Object& context) {
  engine::Object* o = w.find("BGSound");
  auto* s = o ? o->getComponent<engine::AudioSource>() : nullptr;
  if (!s) engine::Log::error("ConfirmationPopup: no active \"BGSound\" object with an audio source", &context);
  return s;
}

}  // namespace

void ConfirmationPopup::onStart() { instance(world()) = this; }

bool ConfirmationPopup::shown() const {
  engine::Object* p = popup.get();
  return p && p->activeSelf();
}

void ConfirmationPopup::recordClick() {
  engine::EventSystem* es = engine::EventSystem::current(world());
  clickedButton = es ? es->selectedUiObject() : nullptr;
  menus::playSound(clickedButton.get());
}

void ConfirmationPopup::setDim(bool popupDim) {
  SettingPanel* panel = SettingPanel::instance(world()).get();
  setImageColor(popup.get(), popupDim ? kDim : kClear);
  if (panel) setImageColor(panel->blackBG.get(), popupDim ? kClear : kDim);
}

void ConfirmationPopup::show() {
  if (engine::Object* p = popup.get()) p->setActive(true);
  if (engine::Object* c = colliderObject.get()) c->setActive(true);
  // The settings button does nothing while the question is up: a fan-out started now, with
  // the game paused, would never finish.
  if (!holdingSettings_) {
    settingsWereTappable_ = SettingPanel::canTapSettings(world());
    holdingSettings_ = true;
  }
  SettingPanel::canTapSettings(world()) = false;
}

void ConfirmationPopup::hide() {
  if (engine::Object* p = popup.get()) p->setActive(false);
  if (engine::Object* c = colliderObject.get()) c->setActive(false);
  if (holdingSettings_) {
    SettingPanel::canTapSettings(world()) = settingsWereTappable_;
    holdingSettings_ = false;
  }
}

void ConfirmationPopup::onFrame() {
  if (!canPressEscape) return;
  if (!world().service<engine::Input>().backPressed() || world().activeSceneName() == "MainMenu") return;
  // During a scene change (and while this popup holds the settings button) the back key does
  // nothing: a popup opened now would reappear over the next scene.
  if (!SettingPanel::canTapSettings(world())) return;
  engine::Object* p = popup.get();
  if (!p) return;
  SettingPanel* panel = SettingPanel::instance(world()).get();
  const bool menuOpen = panel && panel->openMenu;
  if (!p->activeSelf()) {
    if (!menuOpen) {
      show();
      hold_ = engine::PauseArbiter::of(world()).hold("home question",
                                                     engine::PauseArbiter::Pause | engine::PauseArbiter::Silence);
      if (engine::AudioSource* music = bgSound(world(), object())) music->pause();
      pausedHere_ = true;
    } else if (panel) {
      startRoutine(panel->CloseSettingsPanel());
    }
  }
  if (p->activeSelf()) setDim(true);
}

void ConfirmationPopup::HomeButtonClickEvent() {
  // Hidden (the loading screen), it must not open a popup that would appear later.
  if (!object().activeInHierarchy()) return;
  recordClick();
  show();
  setDim(true);
}

void ConfirmationPopup::YesButton() {
  recordClick();
  // The popup and its blocker travel with the settings panel: they must not come along into
  // the main menu.
  const bool resume = pausedHere_;
  hide();
  setImageColor(popup.get(), kClear);
  if (resume) resumeGame();
  pausedHere_ = false;
  world().loadScene(loadScene);
}

void ConfirmationPopup::NoButton() {
  recordClick();
  hide();
  SettingPanel* panel = SettingPanel::instance(world()).get();
  if (panel && panel->openMenu) {
    // The settings menu still holds time and sound; its dim comes back.
    hold_.end();
    setDim(false);
  } else {
    resumeGame();
    setImageColor(popup.get(), kClear);
    if (panel) setImageColor(panel->blackBG.get(), kClear);
  }
  pausedHere_ = false;
}

void ConfirmationPopup::resumeGame() {
  if (engine::AudioSource* music = bgSound(world(), object())) {
    if (SettingPanel::playMusic(world())) {
      if (music->isPaused()) {
        music->unPause();
      } else if (!music->isPlaying()) {
        music->play();
      }
    } else {
      music->pause();
    }
  }
  // The music setting silences every sound when off (as the settings menu does), so the
  // listener follows it on every way out of the popup.
  auto& arbiter = engine::PauseArbiter::of(world());
  arbiter.setHeardVolume(SettingPanel::playMusic(world()) ? 1.0f : 0.0f);
  hold_.end();
}
