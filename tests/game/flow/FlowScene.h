// A small scene for the scene-flow tests, built in code: the settings overlay as the scenes
// carry it (panel, four menu buttons, dim, blocker, confirmation, music object), an event
// system, a fader, and a main camera with the scene's control buttons.
#pragma once

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/flow/BgSoundController.h"
#include "game/flow/ControlButtons.h"
#include "game/flow/LoadingBar.h"
#include "game/flow/NextButtonEventClick.h"
#include "game/flow/ScreenFader.h"
#include "game/flow/SettingPanel.h"
#include "game/workshop/GeneralFunctions.h"

namespace flowtest {

/// Screen position (window pixels from the top-left) of a canvas point on a 1280x720 screen.
inline engine::Vec2 screenOf(engine::Vec2 canvas) { return {640 + canvas.x, 360 - canvas.y}; }

constexpr float kGap = 150;
const engine::Vec3 kCorner{570, 290, 0};

struct Overlay {
  SettingPanel* panel = nullptr;
  engine::Object* menu[4] = {};
  engine::Object* blackBG = nullptr;
  engine::Object* blocker = nullptr;
  engine::Object* confirmation = nullptr;
  engine::AudioSource* music = nullptr;
  BgSoundController* musicController = nullptr;
  engine::AssetRef<engine::Sprite> musicOn = std::make_shared<engine::Sprite>();
  engine::AssetRef<engine::Sprite> musicOff = std::make_shared<engine::Sprite>();

  engine::Button& button(int i) const { return *menu[i]->getComponent<engine::Button>(); }
  engine::Image& image(int i) const { return *menu[i]->getComponent<engine::Image>(); }
  float y(int i) const { return menu[i]->transform().localPosition().y; }
};

inline engine::Object& uiElement(engine::World& w, const std::string& name, engine::Object* parent, engine::Vec2 size,
                                 bool raycast) {
  engine::Object& o = w.createObject(name, parent);
  o.addComponent<engine::UiRect>().size = size;
  o.addComponent<engine::Image>().raycastTarget = raycast;
  return o;
}

/// The settings overlay and the music object, as tools/settings_overlay.py lays them out.
inline Overlay buildOverlay(engine::World& w) {
  Overlay ov;
  // The music object: the controller first, so a later copy goes before its music starts.
  engine::Object& bg = w.createObject("BGSound");
  ov.musicController = &bg.addComponent<BgSoundController>();
  ov.music = &bg.addComponent<engine::AudioSource>();
  ov.music->loop = true;
  ov.music->volume = 0.3f;
  ov.music->clip = engine::AudioClip::make("music", 10);

  engine::Object& root = w.createObject("Settings");
  ov.panel = &root.addComponent<SettingPanel>();
  root.addComponent<engine::UiCanvas>().sortingOrder = 100;
  ov.blackBG = &uiElement(w, "Black BG", &root, {4000, 4000}, false);
  ov.blackBG->getComponent<engine::Image>()->color = {0, 0, 0, 0};
  ov.blackBG->setActive(false);
  ov.blocker = &uiElement(w, "Blocker", &root, {4000, 4000}, true);
  ov.blocker->setActive(false);
  engine::Object& column = w.createObject("Menu", &root);
  column.transform().setLocalPosition(kCorner);
  // Drawn in this order: the settings button last, on top of the stacked others.
  const char* names[4] = {"Settings", "Music", "Home", "Close"};
  for (int i : {3, 2, 1, 0}) {
    engine::Object& b = uiElement(w, names[i], &column, {110, 110}, true);
    b.addComponent<engine::Button>();
    b.addComponent<engine::AudioSource>().playOnAwake = false;
    if (i == 1 || i == 2) b.setActive(false);
    ov.menu[i] = &b;
  }
  ov.confirmation = &w.createObject("Confirmation", &root);
  ov.confirmation->addComponent<engine::UiCanvas>();

  SettingPanel& p = *ov.panel;
  for (auto* m : ov.menu) p.menuButton.emplace_back(m);
  p.bgSounds.emplace_back(ov.music);
  p.confirmationObject = ov.confirmation;
  p.blackBG = ov.blackBG;
  p.colliderOfBG = ov.blocker;
  p.btnMusic = ov.menu[1];
  p.musicOn = ov.musicOn;
  p.musicOff = ov.musicOff;
  p.gapBetweenButtons = kGap;
  ov.image(1).sprite = ov.musicOn;
  return ov;
}

/// The scene's own part: camera (with control buttons), event system, fader, one scene button.
struct SceneParts {
  engine::EventSystem* events = nullptr;
  ScreenFader* fader = nullptr;
  engine::Object* control = nullptr;
  engine::Object* nextButton = nullptr;
  NextButtonEventClick* changer = nullptr;
};

inline SceneParts buildScene(engine::World& w, bool withFader = true, float fadingSpeed = 0.8f) {
  SceneParts s;
  engine::Object& cam = w.createObject("Main Camera");
  cam.tag = "MainCamera";
  cam.addComponent<engine::Camera>();
  s.events = &w.createObject("EventSystem").addComponent<engine::EventSystem>();
  if (withFader) {
    s.fader = &w.createObject("Fader").addComponent<ScreenFader>();
    s.fader->FadingSpeed = fadingSpeed;
  }
  engine::Object& canvas = w.createObject("UI");
  canvas.addComponent<engine::UiCanvas>();
  s.control = &uiElement(w, "Control", &canvas, {110, 110}, true);
  s.control->addComponent<engine::Button>();
  cam.addComponent<ControlButtons>().buttons.emplace_back(s.control);
  s.nextButton = &uiElement(w, "Next", &canvas, {120, 120}, true);
  s.nextButton->transform().setLocalPosition({560, -270, 0});
  s.nextButton->addComponent<engine::Button>();
  s.changer = &s.nextButton->addComponent<NextButtonEventClick>();
  return s;
}

}  // namespace flowtest
