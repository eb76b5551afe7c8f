// Keeps the background-music object alive for the whole run: the first one made is kept across
// scene loads and any later copy destroys itself when it is created. The music itself is the
// object's AudioSource, as the scene sets it up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/session/GameSession.h"

class BgSoundController : public engine::Behaviour {
 public:
  /// The surviving music object's controller.
  static engine::Ref<BgSoundController>& instance(engine::World& world) { return GameSession::of(world).instance<BgSoundController>(); }
  static BgSoundController* Instance(engine::World& world) { return instance(world).get(); }

  void onCreate() override;

  static void reflect(engine::Fields<BgSoundController>&) {}
};
