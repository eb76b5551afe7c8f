// Routes presses to the UI and knows the selected UI object and whether a pointer is over UI.
//
// It runs in the frame's UiPointer slot, before the world's collider routing, which
// asks isPointerOverUi() (or uiConsumesPointer) first. Press targets are active objects
// under a canvas with a Button (in any state) or an Image with raycastTarget; the topmost one
// (last drawn) takes the press. Touches are handled per finger; the mouse only while no finger
// is down, so a touch that also drives the simulated mouse counts once.
//
// Selection: a press on an interactable button selects its object, and it stays selected
// through the release and its click (handlers can ask which button was pressed) until a press
// lands anywhere else: on empty space (world objects included) or on a non-selectable element.
// A press by another finger does not take the selection from a button a finger still holds, and
// a button that does not accept presses (non-interactable) never becomes selected; a press on
// such a button, enabled and active, raises its onRefusedPress instead.
#pragma once

#include <array>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"

namespace engine {

class Button;

class EventSystem : public Behaviour {
 public:
  /// The pointer id used for the mouse.
  static constexpr int kMousePointer = -1;

  Object* selectedUiObject() const { return selected_.get(); }
  void setSelectedUiObject(Object* o) { selected_ = o; }
  /// The mouse (or the finger that drives it) is over a press target. Worked out at most once per
  /// pointer and position in a frame; later questions in the same frame share the answer.
  bool isPointerOverUi() const;
  /// That finger is down and over a press target (shared the same way).
  bool isPointerOverUi(int fingerId) const;

  /// The first active and enabled event system.
  static EventSystem* current(World& world);

  void onEnable() override;
  void onDisable() override;


 private:
  void process();
  void press(int pointer, Vec2 pos);
  void release(int pointer, Vec2 pos);
  bool heldByAnotherPointer(int pointer, const Object* o) const;
  bool overUi(int pointer, Vec2 pos) const;

  struct OverAnswer {
    long frame = -1;
    int pointer = 0;
    Vec2 pos;
    bool over = false;
  };
  mutable std::array<OverAnswer, 4> overAnswers_{};
  mutable unsigned nextAnswer_ = 0;
  std::vector<Touch> touches_;

  Ref<Object> selected_;
  struct Press {
    bool held = false;
    Ref<Object> target;  // none: pressed where no element takes presses
  };
  // pointer -> its press; entries stay once made (a finger comes back), so presses allocate
  // nothing after a pointer's first.
  std::vector<std::pair<int, Press>> pressed_;  // by pointer, in order; room made when enabled
  Press& pressOf(int pointer);
  Registration hook_;  // ends with the component, whatever path removed it
};

/// The topmost press target (see EventSystem) under a screen point, or nullptr.
Object* uiTargetAt(World& world, Vec2 screenPos);
/// A press at this screen point belongs to the UI.
bool uiConsumesPointer(World& world, Vec2 screenPos);

}  // namespace engine
