/*
 * Carries out scene changes for the run's buttons. A full change first switches off the buttons,
 * takes a hold that keeps the game running, sets the ad flag and then starts NextScene, which
 * waits, stores the target and loads "Loading". goToNextScene starts that routine alone, and the
 * direct way loads its target in the same call. The target and the ad flag live in GameSession,
 * where the loading screen reads them after this scene has gone.
 */
#include "game/flow/NextButtonEventClick.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/PauseArbiter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/SceneLibrary.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/flow/ControlButtons.h"
#include "game/flow/ScreenFader.h"
#include "game/flow/SettingPanel.h"

ENGINE_COMPONENT(NextButtonEventClick, engine::Behaviour)


namespace {

// The UI's selected object: the button just pressed.
engine::Object* selectedObject(engine::World& w) {
  engine::EventSystem* es = engine::EventSystem::current(w);
  return es ? es->selectedUiObject() : nullptr;
}

}  // namespace

// The run's place for the one button is made with the scene; the button takes it when it starts.
void NextButtonEventClick::onBuilt() { instance(world()); }

void NextButtonEventClick::onStart() { instance(world()) = this; }

void NextButtonEventClick::nextButtonClickEvent(const std::string& scene) {
  SettingPanel::canTapSettings(world()) = false;

  engine::Object* pressed = selectedObject(world());
  engine::Button* button = pressed ? pressed->getComponent<engine::Button>() : nullptr;
  if (button) {
    button->interactable = false;
  } else {
    // The change still goes on, so a call made with no button selected also reaches its scene.
    engine::Log::error("NextButtonEventClick: no selected button to switch off", &object());
  }

  keepRunning();

  SettingPanel* panel = SettingPanel::instance(world()).get();
  if (panel) {
    for (const auto& r : panel->menuButton) {
      engine::Object* o = r.get();
      if (!o) continue;
      if (auto* b = o->getComponent<engine::Button>()) b->interactable = false;
      // Alpha 0 hides the image while its object stays active, unlike the control buttons below,
      // which are deactivated.
      if (auto* img = o->getComponent<engine::Image>()) img->color = engine::Color{1, 1, 1, 0};
    }
  }

  if (engine::Camera* cam = engine::Camera::main(world()))
    if (auto* controls = cam->object().getComponent<ControlButtons>())
      for (const auto& r : controls->buttons)
        if (engine::Object* o = r.get()) o->setActive(false);

  // Written on each full change, true or false, so an earlier change's value cannot linger;
  // goToNextScene leaves it as it was.
  GameSession::of(world()).showAd = showAdInNextScene;

  // The panel's closing is started but not awaited: the scene change runs on its own wait beside
  // it.
  if (panel) startRoutine(panel->CloseSettingsPanel());
  startRoutine(NextScene(scene));
}

void NextButtonEventClick::goToNextScene(const std::string& scene) { startRoutine(NextScene(scene)); }

// Takes the name by value, because the routine resumes after the caller's string may be gone.
engine::Routine NextButtonEventClick::NextScene(std::string scene) {
  // The loading screen's own art is rasterised while the screen fades out.
  world().service<engine::SceneLibrary>().prefetchArt("Loading");
  co_await engine::waitRealSeconds(ScreenFader::sceneChangeWait(world(), "NextButtonEventClick"));
  // The target must be stored before the load: LoadingBar reads it in onStart, and SceneRecovery
  // reads it when "Loading" itself fails.
  nextScene(world()) = scene;
  world().loadScene("Loading");
}

void NextButtonEventClick::keepRunning() {
  // Kept in change_ so that the Run request outlives this call; onSceneLoaded ends it.
  change_ = engine::PauseArbiter::of(world()).hold("scene change", engine::PauseArbiter::Run);
}

void NextButtonEventClick::onSceneLoaded() { change_.end(); }

void NextButtonEventClick::nextButtonClickButtonWithoutLoading(const std::string& scene) {
  keepRunning();
  engine::Object* pressed = selectedObject(world());
  engine::AudioSource* click = pressed ? pressed->getComponent<engine::AudioSource>() : nullptr;
  if (click) {
    click->play();
  } else {
    engine::Log::error("NextButtonEventClick: no selected button with a sound to play", &object());
  }
  if (engine::Object* fx = world().find("Button Particles"))
    if (auto* ps = fx->getComponent<engine::ParticleSystem>()) ps->play();
  world().loadScene(scene);
}
