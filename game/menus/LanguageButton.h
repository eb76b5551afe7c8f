// Binds a UI button on the same object to the language panel (found among its parents, else on
// `target`): open it (through the parent gate), step to the previous or next language, close it.
//
//   {"type": "LanguageButton", "action": "Next"}
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class LanguageButton : public engine::Behaviour {
 public:
  enum Action { Open, Previous, Next, Close };
  Action action = Open;
  /// The object carrying the LanguagePanel (empty: a parent's).
  engine::Ref<engine::Object> target;

  void clicked();
  void onStart() override;

  static void reflect(engine::Fields<LanguageButton>& f) {
    f.field("action", &LanguageButton::action).field("target", &LanguageButton::target);
  }
};

template <>
struct engine::EnumNames<LanguageButton::Action> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Open", "Previous", "Next", "Close"};
    return n;
  }
};
