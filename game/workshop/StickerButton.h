// A sticker of the decoration panel: a tap on its button puts the sticker on its place on the
// car (replacing the one there); dragged out of the tray, the sticker follows the finger and
// stays where it is let go on the car, with the ones put there before (let go off the car, it
// goes back into the tray).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

class StickerButton : public engine::Behaviour {
 public:
  engine::AssetRef<engine::Sprite> sticker;
  /// Window pixels the finger moves from its press before the sticker comes out of the tray.
  static constexpr float kDragStart = 18;

  void onStart() override;
  void onFrame() override;
  void onDisable() override;
  void clicked();
  /// The sticker being dragged, following the finger (tests).
  engine::Object* dragged() const { return ghost_.get(); }

  static void reflect(engine::Fields<StickerButton>& f) { f.field("sticker", &StickerButton::sticker); }

 private:
  void startDrag();
  void drop();
  engine::Vec3 pointerInWorld() const;
  bool armed_ = false;
  engine::Vec2 pressedAt_;
  engine::Ref<engine::Object> ghost_;
};
