// A UI image: a sprite (or a plain colour without one) over its UiRect, optionally filled only
// part of the way from the left.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image : public Behaviour {
 public:
  enum FillMethod : unsigned { None, Horizontal };

  AssetRef<Sprite> sprite;
  Color color{1, 1, 1, 1};
  /// 0..1 share shown with a Horizontal fill (clamped when drawn).
  float fillAmount = 1;
  FillMethod fillMethod = None;
  /// A press target: it takes presses and blocks world presses under it.
  bool raycastTarget = false;

  /// Multiplies color when drawn; the Button on this image sets it for its pressed/disabled
  /// look, so tweens of color are never overwritten.
  Color stateTint{1, 1, 1, 1};

  ENGINE_CLONEABLE(Image)
  static void reflect(Fields<Image>& f) {
    f.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("raycastTarget", &Image::raycastTarget);
  }
};

template <>
struct EnumNames<Image::FillMethod> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"None", "Horizontal"};
    return n;
  }
};

}  // namespace engine
