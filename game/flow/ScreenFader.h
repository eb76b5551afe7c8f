// Full-screen overlay drawn in the GUI pass. Its alpha moves towards 0 (fading in) or 1 (fading
// out) at FadingSpeed per second of scaled time; each scene's fader is born covering the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture.h"
#include "game/session/GameSession.h"

class ScreenFader : public engine::Behaviour {
 public:
  /// The fader of the current scene, set when it is created.
  static engine::Ref<ScreenFader>& instance(engine::World& world) { return GameSession::of(world).instance<ScreenFader>(); }

  /// Stretched over the whole screen.
  engine::AssetRef<engine::Texture> FadingTexture;
  /// The fade's speed unless a scene sets its own, and the scene-change wait of a scene
  /// without a fader.
  static constexpr float kDefaultFadingSpeed = 0.8f;
  /// Alpha change per second; the scene-change waits also use it as their length in seconds.
  float FadingSpeed = kDefaultFadingSpeed;

  /// -1 fades in (the overlay uncovers the screen), 1 fades out (it covers it).
  void sceneLoaded(int direction);

  /// The length in real seconds of a scene change's wait: the current fader's FadingSpeed or,
  /// in a scene without a fader, the default (logging "<who>: no ScreenFader in the scene,
  /// waiting 0.8 s" as an error).
  static float sceneChangeWait(engine::World& world, const char* who);

  void onCreate() override;
  void onGui() override;

  /// The overlay's current alpha, 0..1 (for tests and the scene-change routines).
  float alpha() const { return a; }
  int fadingDirection() const { return FadingDirection; }

  ENGINE_CLONEABLE(ScreenFader)
  static void reflect(engine::Fields<ScreenFader>& f) {
    f.field("FadingTexture", &ScreenFader::FadingTexture).field("FadingSpeed", &ScreenFader::FadingSpeed);
  }

 private:
  float a = 1;
  /// Lower depth draws on top: the overlay covers GUI elements of greater depth.
  int Depth = -1000;
  int FadingDirection = -1;
};
