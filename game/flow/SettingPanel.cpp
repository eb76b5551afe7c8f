#include "game/flow/SettingPanel.h"

#include "engine/audio/PauseArbiter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

ENGINE_COMPONENT(SettingPanel, engine::Behaviour)


namespace {

// The names the main menu scene goes by: the menu leaves its third button out there.
bool isMainMenu(const std::string& scene) { return scene == "Main Menu" || scene == "MainMenu"; }

// The loading screen must not be left half-way: its menu has no home button either (a button
// that does nothing when a child presses it is worse than none).
bool leavesHomeOut(const std::string& scene) { return isMainMenu(scene) || scene == "Loading"; }

void setInteractable(const std::vector<engine::Ref<engine::Object>>& buttons, bool on) {
  for (const auto& r : buttons) {
    engine::Object* o = r.get();
    if (!o) continue;
    if (auto* b = o->getComponent<engine::Button>()) b->interactable = on;
  }
}

void setImageColor(engine::Object* o, engine::Color c) {
  if (!o) return;
  if (auto* img = o->getComponent<engine::Image>()) img->color = c;
}

void setSourceVolumes(const std::vector<engine::Ref<engine::AudioSource>>& sources, float v) {
  for (const auto& s : sources)
    if (engine::AudioSource* src = s.get()) src->volume = v;
}

void setActive(const engine::Ref<engine::Object>& r, bool on) {
  if (engine::Object* o = r.get()) o->setActive(on);
}

}  // namespace

void SettingPanel::onCreate() {
  SettingPanel* kept = instance(world()).get();
  if (kept && kept != this) {
    world().destroy(object());
    return;
  }
  instance(world()) = this;
  world().keepAcrossLoads(object());
}

void SettingPanel::onStart() {
  canTapSettings(world()) = true;
  listSize = static_cast<int>(menuButton.size()) - 1;
}

void SettingPanel::settingsButton() {
  if (!canTapSettings(world())) return;
  if (openMenu) {
    startRoutine(CloseSettingsPanel());
    return;
  }
  if (menuButton.empty()) {
    engine::Log::error("SettingPanel: menuButton is empty", &object());
    return;
  }
  setInteractable(menuButton, false);
  openMenu = true;
  setImageColor(blackBG.get(), engine::Color{0, 0, 0, 0.5f});
  setActive(blackBG, true);
  setActive(colliderOfBG, true);

  const std::string scene = world().activeSceneName();
  auto& tweens = world().service<engine::Tweens>();
  float offset = 0;
  const int last = static_cast<int>(menuButton.size()) - 1;
  for (int d = 0; d < listSize && d < last; ++d) {
    if (d == 2 && leavesHomeOut(scene)) {
      // Shown in an earlier scene, it would rest under the settings button: put it away.
      if (engine::Object* home = menuButton[2].get()) home->setActive(false);
      continue;
    }
    engine::Object* b = menuButton[static_cast<size_t>(d)].get();
    if (!b) {
      engine::Log::error("SettingPanel: menu button " + std::to_string(d) + " is missing", &object());
      offset -= gapBetweenButtons;
      continue;
    }
    b->setActive(true);
    engine::tweenLocalMoveY(tweens, b->transform(), offset + b->transform().localPosition().y, 0.5f);
    offset -= gapBetweenButtons;
  }
  engine::Object* lastButton = menuButton[static_cast<size_t>(last)].get();
  engine::Ref<SettingPanel> self(this);
  auto finish = [self] {
    SettingPanel* p = self.get();
    if (!p) return;
    setInteractable(p->menuButton, true);
    p->TimeScaleOff();
  };
  if (!lastButton) {
    engine::Log::error("SettingPanel: the last menu button is missing", &object());
    finish();
    return;
  }
  engine::tweenLocalMoveY(tweens, lastButton->transform(), offset + lastButton->transform().localPosition().y, 0.5f)
      .onComplete(finish);
}

void SettingPanel::onFrame() {
  // The back key closes an open menu. The main menu and the home question (which travels with
  // this panel) take the key themselves; on the loading screen the question is hidden, so the
  // panel answers it there.
  if (!openMenu || !world().service<engine::Input>().backPressed()) return;
  engine::Object* question = confirmationObject.get();
  if (isMainMenu(world().activeSceneName()) || (question && question->activeInHierarchy())) return;
  startRoutine(CloseSettingsPanel());
}

void SettingPanel::TimeScaleOff() {
  setSourceVolumes(bgSounds, 0);
  canStartNow = true;
  hold_ = engine::PauseArbiter::of(world()).hold("settings menu", engine::PauseArbiter::Pause | engine::PauseArbiter::Silence);
}

void SettingPanel::CrossButton() { startRoutine(CloseSettingsPanel()); }

engine::Routine SettingPanel::CloseSettingsPanel() { return closeRoutine(engine::Ref<SettingPanel>(this)); }

engine::Routine SettingPanel::closeRoutine(engine::Ref<SettingPanel> panel) {
  SettingPanel* p = panel.get();
  if (!p || !p->canStartNow) co_return;
  engine::World& w = p->world();
  setSourceVolumes(p->bgSounds, playMusic(w) ? 0.3f : 0.0f);
  engine::PauseArbiter::of(w).setHeardVolume(playMusic(w) ? 1.0f : 0.0f);
  p->hold_.end();
  p->canStartNow = false;
  setInteractable(p->menuButton, false);
  setActive(p->blackBG, false);
  setActive(p->colliderOfBG, false);
  p->openMenu = false;

  auto& tweens = w.service<engine::Tweens>();
  if (!p->menuButton.empty()) {
    engine::Object* first = p->menuButton[0].get();
    const engine::Vec3 home = first ? first->transform().localPosition() : engine::Vec3{};
    for (size_t i = 1; i < p->menuButton.size(); ++i)
      if (engine::Object* b = p->menuButton[i].get())
        engine::tweenLocalMove(tweens, b->transform(), home, 0.3f).setEase(engine::Ease::Linear);
  }

  co_await engine::waitSeconds(0.5f);

  p = panel.get();
  if (!p) co_return;
  setInteractable(p->menuButton, true);
  setImageColor(p->blackBG.get(), engine::Color{0, 0, 0, 0});
}

void SettingPanel::musicButtonClickEvent() {
  auto* face = btnMusic ? btnMusic->getComponent<engine::Image>() : nullptr;
  if (turnOffMusic) {
    turnOffMusic = false;
    if (face) face->sprite = musicOff;
    setSourceVolumes(bgSounds, 0);
    playMusic(world()) = false;
    engine::PauseArbiter::of(world()).setHeardVolume(0);
  } else {
    turnOffMusic = true;
    if (face) face->sprite = musicOn;
    setSourceVolumes(bgSounds, 0.3f);
    // A track paused while the music was off (the home question pauses it) plays on again:
    // turning the music on is heard, whoever paused it.
    for (const auto& s : bgSounds)
      if (engine::AudioSource* src = s.get(); src && src->isPaused()) src->unPause();
    playMusic(world()) = true;
    auto& arbiter = engine::PauseArbiter::of(world());
    arbiter.setHeardVolume(1);
    // Heard at once, even in the open menu: the menu keeps the game paused but no longer silent.
    if (hold_.active()) hold_ = arbiter.hold("settings menu", engine::PauseArbiter::Pause);
  }
}

void SettingPanel::onSceneLoaded() {
  // Time runs after every load as far as the live requests allow (a full-screen ad still up
  // keeps it paused); an open menu lets go of its pause in the closing routine below.
  engine::PauseArbiter::of(world()).refresh();
  canTapSettings(world()) = true;

  const std::string scene = world().activeSceneName();
  if (engine::Object* c = confirmationObject.get()) c->setActive(scene != "Loading");

  for (const auto& r : menuButton) {
    engine::Object* o = r.get();
    if (!o) continue;
    if (auto* b = o->getComponent<engine::Button>()) b->interactable = true;
    setImageColor(o, engine::Color{1, 1, 1, 1});
  }
  listSize = static_cast<int>(menuButton.size()) - 1;
  startRoutine(CloseSettingsPanel());
}
