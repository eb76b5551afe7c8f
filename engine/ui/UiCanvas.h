// Root of a UI tree. Overlay: the reference resolution is scaled onto the screen and the objects
// below are placed in canvas units (their position relative to the canvas, origin at the screen
// centre, y up), each with a UiRect. WorldSpace: the canvas is an ordinary world object; its
// UiRects are sized in canvas units under its transform (a scale of 0.01 makes 100 units one
// world unit) and drawn among the world's sprites in the canvas's sorting layer.
//
// Scale with screen size, by screenMatchMode:
// - MatchWidthOrHeight: scale = exp(lerp(ln(screenW / refW), ln(screenH / refH), match)), so
//   match 0 fits the width, 1 the height, 0.5 balances both;
// - Expand: the canvas is never smaller than the reference resolution in either direction (a
//   layout made for the reference fits every screen; the extra room goes to the anchors);
// - Shrink: the canvas is never larger than the reference resolution in either direction. A canvas nested under another
// canvas is drawn as part of the outer one.
// turnReferenceInPortrait: on a screen taller than wide, a landscape reference resolution is
// taken turned (width and height swapped), so a portrait screen scales its controls as the
// landscape screen of the same short side does, instead of by its narrow width.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class UiCanvas : public Behaviour {
 public:
  enum RenderMode : unsigned { Overlay, WorldSpace };
  enum ScreenMatchMode : unsigned { MatchWidthOrHeight, Expand, Shrink };

  Vec2 referenceResolution{1280, 720};
  RenderMode renderMode = Overlay;
  ScreenMatchMode screenMatchMode = MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;
  /// On a portrait screen, scale against the reference turned to portrait (see above).
  bool turnReferenceInPortrait = false;
  /// Overlay canvases draw in this order (higher on top); world-space ones use it in their layer.
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";

  /// Screen pixels per canvas unit (overlay).
  float scaleFactor() const;
  Vec2 screenSize() const;
  /// The nearest enclosing canvas of an object (itself included), or nullptr.
  static UiCanvas* of(const Object& o);
  /// The outermost enclosing canvas (the one that draws the object).
  static UiCanvas* rootOf(const Object& o);

  void onEnable() override;

  ENGINE_CLONEABLE(UiCanvas)
  static void reflect(Fields<UiCanvas>& f) {
    f.field("referenceResolution", &UiCanvas::referenceResolution)
        .field("renderMode", &UiCanvas::renderMode)
        .field("screenMatchMode", &UiCanvas::screenMatchMode)
        .field("matchWidthOrHeight", &UiCanvas::matchWidthOrHeight)
        .field("turnReferenceInPortrait", &UiCanvas::turnReferenceInPortrait)
        .field("sortingOrder", &UiCanvas::sortingOrder)
        .field("sortingLayerName", &UiCanvas::sortingLayerName);
  }
};

template <>
struct EnumNames<UiCanvas::RenderMode> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Overlay", "WorldSpace"};
    return n;
  }
};

template <>
struct EnumNames<UiCanvas::ScreenMatchMode> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"MatchWidthOrHeight", "Expand", "Shrink"};
    return n;
  }
};

}  // namespace engine
