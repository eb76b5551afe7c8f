// A UI text label: one line in a font at a pixel size, aligned in its UiRect (vertically
// centred). The size is in canvas units, so it scales with the canvas.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

class Text : public Behaviour {
 public:
  enum Align : unsigned { Left, Center, Right };

  std::string text;
  AssetRef<Font> font;
  int fontSize = 32;
  Color color{0.2f, 0.2f, 0.2f, 1};
  Align alignment = Center;

  /// The rasterised line at a pixel size (re-made when text, font or size change); nullptr
  /// when there is nothing to draw or no rasterizer.
  Texture* rendered(int pixelSize);

  static void reflect(Fields<Text>& f) {
    f.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment);
  }

 private:
  AssetRef<Texture> cache_;
  std::string cacheText_;
  const Font* cacheFont_ = nullptr;
  int cacheSize_ = 0;
  bool cacheFailed_ = false;
};

template <>
struct EnumNames<Text::Align> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Left", "Center", "Right"};
    return n;
  }
};

}  // namespace engine
