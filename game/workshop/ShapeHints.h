// Hints told apart by shape and motion as well as by colour, a grown-up's setting: while it is on,
// each activity button that is not lit yet carries a still padlock, and the lit one a ring that
// breathes around it, so that which button comes next never rests on telling colours apart
// (a lit button is otherwise only brighter and gently pulsing).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

class ShapeHints : public engine::Behaviour {
 public:
  /// The buttons that take the marks.
  std::vector<engine::Ref<engine::Button>> buttons;
  engine::AssetRef<engine::Sprite> lockSprite;
  engine::AssetRef<engine::Sprite> ringSprite;
  /// Sizes of the marks in canvas units.
  float lockSize = 48;
  float ringSize = 150;

  void onStart() override;
  void onFrame() override;

  static void reflect(engine::Fields<ShapeHints>& f) {
    f.field("buttons", &ShapeHints::buttons)
        .field("lockSprite", &ShapeHints::lockSprite)
        .field("ringSprite", &ShapeHints::ringSprite)
        .field("lockSize", &ShapeHints::lockSize)
        .field("ringSize", &ShapeHints::ringSize);
  }

 private:
  struct Marks {
    engine::Ref<engine::Object> lock, ring;
  };
  std::vector<Marks> marks_;
  float clock_ = 0;
};
