// A scene's control buttons, hidden when a scene change begins. Sits on the main camera's
// object.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

class ControlButtons : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Object>> buttons;

  static void reflect(engine::Fields<ControlButtons>& f) { f.field("buttons", &ControlButtons::buttons); }
};
