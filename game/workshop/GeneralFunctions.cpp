/*
 * Rewards the player and offers small switches for scene objects. The reward, yahoo(), makes
 * separate random picks: a praise clip through the main camera's audio source, a task sound and a
 * particle effect that is copied into the scene. The object operations read their int as a flag,
 * zero meaning off, and log an error when handed no object. onCreate publishes the component
 * through instance(), and onStart clears the run-wide ad flag, so a value set in one scene lasts
 * until a scene with this component starts.
 */
#include "game/workshop/GeneralFunctions.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/PlaySettings.h"
#include "game/flow/ScreenFader.h"

ENGINE_COMPONENT(GeneralFunctions, engine::Behaviour)


using engine::Object;

void GeneralFunctions::onCreate() {
  instance(world()) = this;
  // Each appreciation copies one of these effects: the copies' room is made with the scene.
  for (const auto& effect : particlesAppreciation)
    if (effect) world().prepareCopies(effect->object(), 1);
  // Prepared whatever the motion setting is now, because yahoo() reads that setting anew on each
  // call.
  if (calmAppreciation) world().prepareCopies(calmAppreciation->object(), 1);
}

void GeneralFunctions::onStart() { showAd(world()) = false; }

// Overwrites the clip on the camera's source, so that source does not keep a clip of its own. A
// missing source or an empty list is logged and ends only the praise; yahoo() still goes on to its
// other parts.
void GeneralFunctions::playPraise() {
  engine::Camera* cam = engine::Camera::main(world());
  auto* source = cam ? cam->object().getComponent<engine::AudioSource>() : nullptr;
  if (!source) {
    engine::Log::error("GeneralFunctions: the main camera has no audio source for praise", &object());
    return;
  }
  if (soundsAppreciation.empty()) {
    engine::Log::error("GeneralFunctions: soundsAppreciation is empty", &object());
    return;
  }
  // The upper bound must be exclusive: three clips give range(0, 3) and an index of 0, 1 or 2. The
  // empty check above keeps the index valid.
  int i = world().random().range(0, static_cast<int>(soundsAppreciation.size()));
  source->clip = soundsAppreciation[static_cast<size_t>(i)];
  source->play();
}

void GeneralFunctions::yahoo() {
  playPraise();

  if (taskSounds.empty()) {
    engine::Log::error("GeneralFunctions: taskSounds is empty", &object());
  } else {
    int i = world().random().range(0, static_cast<int>(taskSounds.size()));
    if (engine::AudioSource* s = taskSounds[static_cast<size_t>(i)].get()) s->play();
  }

  if (particlesAppreciation.empty()) {
    engine::Log::error("GeneralFunctions: particlesAppreciation is empty", &object());
    return;
  }
  int i = world().random().range(0, static_cast<int>(particlesAppreciation.size()));
  engine::ParticleSystem* templ = particlesAppreciation[static_cast<size_t>(i)].get();
  // The swap follows the pick, so the calm effect also replaces an empty slot, but
  // particlesAppreciation must still hold at least one entry to get this far.
  if (PlaySettings::reducedMotion(world()) && calmAppreciation) templ = calmAppreciation.get();
  engine::Camera* cam = engine::Camera::main(world());
  if (!templ || !cam) {
    engine::Log::error("GeneralFunctions: no particle template or main camera for the appreciation", &object());
    return;
  }
  Object& copy = world().instantiate(templ->object(), cam->transform().position());
  copy.transform().setLocalRotation(0);
  if (auto* ps = copy.getComponent<engine::ParticleSystem>()) {
    // Each appreciation makes a copy: it must go away by itself or a long session piles them up.
    ps->destroyOnStop = true;
    ps->play();
  }
}

void GeneralFunctions::randomSound() {
  engine::Log::info("sound");
  playPraise();
}

// The sound comes from whatever object the event system has selected. Without a selection or an
// audio source on it, the scene loads silently.
void GeneralFunctions::NextButtonWithoutBlack(const std::string& scene) {
  engine::EventSystem* es = engine::EventSystem::current(world());
  Object* pressed = es ? es->selectedUiObject() : nullptr;
  if (auto* source = pressed ? pressed->getComponent<engine::AudioSource>() : nullptr) source->play();
  world().loadScene(scene);
}

void GeneralFunctions::objectBlink(Object* o, int on) {
  if (!o) {
    engine::Log::error("GeneralFunctions.objectBlink: no object", &object());
    return;
  }
  auto& tweens = world().service<engine::Tweens>();
  if (on != 0) {
    engine::Vec3 s = o->transform().localScale();
    // The step is absolute: a scale of 1 swings between 1 and 0.9, one of 0.5 between 0.5 and 0.4,
    // taking 0.6 s each way without end.
    engine::tweenScale(tweens, o->transform(), engine::Vec3{s.x - 0.1f, s.y - 0.1f, 0}, 0.6f)
        .setLoops(-1, engine::LoopType::Yoyo);
    return;
  }
  // Only the sprites' tweens are paused; the scale blink on the transform keeps running.
  for (engine::SpriteRenderer* sprite : o->getComponentsInChildren<engine::SpriteRenderer>()) {
    tweens.pause(engine::TweenTarget::of(*sprite));
    // A paused tween may have left the sprite half faded, so full white is put back by hand.
    sprite->color = engine::Color{1, 1, 1, 1};
  }
}

// Works through alpha alone: the object stays active when hidden. Either way the colour is
// overwritten, so a tint is lost.
void GeneralFunctions::objectVisibility(Object* o, int on) {
  auto* sprite = o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
  if (!sprite) {
    engine::Log::error("GeneralFunctions.objectVisibility: no sprite", o ? o : &object());
    return;
  }
  sprite->color = on != 0 ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0};
}

void GeneralFunctions::turnColider(Object* o, int on) {
  auto* col = o ? o->getComponent<engine::Collider2D>() : nullptr;
  if (!col) {
    engine::Log::error("GeneralFunctions.turnColider: no 2D collider", o ? o : &object());
    return;
  }
  col->setEnabled(on != 0);
}

void GeneralFunctions::turnAnimation(Object* o, int on) {
  auto* anim = o ? o->getComponent<engine::Animator>() : nullptr;
  if (!anim) {
    engine::Log::error("GeneralFunctions.turnAnimation: no animator", o ? o : &object());
    return;
  }
  anim->setEnabled(on != 0);
}

engine::Routine GeneralFunctions::startFading() {
  ScreenFader* fader = ScreenFader::instance(world()).get();
  // Without a fader the routine ends at once, and a caller waiting on it goes on with no delay.
  if (!fader) {
    engine::Log::error("GeneralFunctions.startFading: no ScreenFader in the scene");
    co_return;
  }
  fader->sceneLoaded(1);
  float wait = fader->FadingSpeed;
  co_await engine::waitRealSeconds(wait);
}
