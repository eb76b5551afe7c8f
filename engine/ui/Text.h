// A UI text label in a font at a pixel size, aligned in its UiRect (vertically centred). The
// size is in canvas units, so it scales with the canvas. With `wrap` on, the text breaks into
// as many lines as its rect's width needs (TextWrap.h). With a `key`, the text shows the words of
// the world's language (Language.h) under that key; `text` holds the scene's own words until then.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

class Language;

class Text : public Behaviour {
 public:
  enum Align : unsigned { Left, Center, Right };

  std::string text;
  AssetRef<Font> font;
  int fontSize = 32;
  Color color{0.2f, 0.2f, 0.2f, 1};
  Align alignment = Center;
  /// The catalogue key of the words shown; empty: `text` as it is.
  std::string key;
  bool wrap = false;

  void onCreate() override;
  /// Shows the words of `language` under `key` (nothing when the key is empty).
  void showLanguage(const Language& language);

  /// How the text falls into lines at a pixel size in a rect `boxWidth` pixels wide (one line
  /// when wrap is off), measured with the font: the widest line and the whole height in pixels.
  struct Lines {
    std::vector<std::string> lines;
    int width = 0, height = 0, skip = 0;
  };
  /// False when there is no rasterizer or the font cannot measure (nothing to measure with).
  bool layout(int pixelSize, int boxWidth, Lines& out);

  /// The rasterised text at a pixel size, broken for a rect `boxWidth` pixels wide when wrap is
  /// on (re-made when text, font, size or width change); nullptr when there is nothing to draw
  /// or no rasterizer.
  Texture* rendered(int pixelSize, int boxWidth = 0);

  static void reflect(Fields<Text>& f) {
    f.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("key", &Text::key)
        .field("wrap", &Text::wrap);
  }

 private:
  AssetRef<Texture> cache_;
  std::string cacheText_;
  const Font* cacheFont_ = nullptr;
  int cacheSize_ = 0;
  int cacheWidth_ = 0;
  Align cacheAlign_ = Center;
  bool cacheFailed_ = false;
  std::string sceneText_;
  bool sceneTextKept_ = false;
};

template <>
struct EnumNames<Text::Align> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Left", "Center", "Right"};
    return n;
  }
};

}  // namespace engine
