// Keeps the background-music object alive for the whole run: the first one made is kept across
// scene loads and any later copy destroys itself when it is created. The music itself is the
// object's AudioSource, as the scene sets it up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class BgSoundController : public engine::Behaviour {
 public:
  /// The surviving music object's controller.
  static engine::Ref<BgSoundController> instance;
  static BgSoundController* Instance() { return instance.get(); }

  void onCreate() override;

  static void reflect(engine::Fields<BgSoundController>&) {}
};
