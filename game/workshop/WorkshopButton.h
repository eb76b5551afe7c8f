// Binds a UI button on the same object to one of the workshop's operations: an activity button
// brings the current tool in, the decoration button opens the sticker choice, the close control
// of the sticker panel closes it, the next button goes on to the next scene. (Scene files hold
// no method calls, so this sits on each button.)
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class WorkshopButton : public engine::Behaviour {
 public:
  enum Action : unsigned { Activity, Decorate, Next, CloseDecoration };
  Action action = Activity;
  /// Next: the scene to load.
  std::string scene = "Workshop";

  void onStart() override;
  /// What a click does.
  void clicked();

  static void reflect(engine::Fields<WorkshopButton>& f) {
    f.field("action", &WorkshopButton::action).field("scene", &WorkshopButton::scene).namesScene();
  }

 private:
  void run();
};

template <>
struct engine::EnumNames<WorkshopButton::Action> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Activity", "Decorate", "Next", "CloseDecoration"};
    return n;
  }
};
