// A sticker of the decoration panel: clicking its button puts the sticker on the car.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

class StickerButton : public engine::Behaviour {
 public:
  engine::AssetRef<engine::Sprite> sticker;

  void onStart() override;
  void clicked();

  static void reflect(engine::Fields<StickerButton>& f) { f.field("sticker", &StickerButton::sticker); }
};
