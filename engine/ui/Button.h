// A UI button. A click is a press and a release over the button while it is enabled and
// interactable. Disabled (component off) or non-interactable buttons ignore presses but, being
// under the pointer, still block world presses (they are still press targets). The target
// graphic (its Image by default) is tinted normal / pressed / disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"

namespace engine {

class Button : public Behaviour {
 public:
  bool interactable = true;
  Event<> onClick;
  /// A press landed on the button while it was enabled and active but not interactable (a
  /// locked button can answer with a wobble instead of staying silent).
  Event<> onRefusedPress;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Image> targetGraphic;

  /// Enabled, active and interactable.
  bool acceptsPresses() const { return isActiveAndEnabled() && interactable; }
  /// A pointer pressed on it and has not been released yet.
  bool pressed() const { return pressedBy_ > 0; }
  /// Raises onClick (what a click does).
  void click();

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

  static void reflect(Fields<Button>& f) {
    f.field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("targetGraphic", &Button::targetGraphic);
  }

 private:
  friend class EventSystem;
  void updateTint();
  int pressedBy_ = 0;
};

}  // namespace engine
