// A UI button. A click is a press and a release over the button while it is enabled and
// interactable. Disabled (component off) or non-interactable buttons ignore presses but, being
// under the pointer, still block world presses (they are still press targets). The target
// graphic (its Image by default) is tinted normal / pressed / disabled.
//
// A question for a grown-up (the ads question, the privacy notice, the parent gate) must be
// answered on purpose: with guardSeconds set, the button takes presses only once it has been in
// view that long without a break. In view means the player can see the game (no page of the
// browser's over it), the button's centre is on the screen, and nothing of the UI covers it
// there; a panel that slides in, or one uncovered when the panel above it closes, starts its
// clock then. A press that began before that (a double tap that closed what was over it, a
// finger still down) is never taken, whichever kind of press it is.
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
  /// Real seconds in view before the button takes a press (0: at once).
  float guardSeconds = 0;

  /// Enabled, active and interactable: a thing to press, now or once its guard has passed (the
  /// focus ring may stand on it).
  bool pressable() const { return isActiveAndEnabled() && interactable; }
  /// Pressable and past its guard: what every kind of press must ask.
  bool acceptsPresses() const { return pressable() && guardPassed(); }
  /// In view for guardSeconds without a break (always, without a guard).
  bool guardPassed() const { return guardSeconds <= 0 || inViewFor_ >= guardSeconds; }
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
        .field("targetGraphic", &Button::targetGraphic)
        .field("guardSeconds", &Button::guardSeconds);
  }

 private:
  friend class EventSystem;
  void updateTint();
  bool inView() const;
  int pressedBy_ = 0;
  float inViewFor_ = 0;
};

}  // namespace engine
