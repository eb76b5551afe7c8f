// Binds a UI button on the same object to one of the menus' operations. (Scene files hold no
// method calls, so this small binding sits on each button.) The behaviour it calls is found on
// `target` when set, else on the nearest parent that carries one, else through the type's
// `instance` (MainMenu, ConfirmationPopup).
//
//   {"type": "MenuButton", "action": "RateUs"}
//   {"type": "MenuButton", "action": "GateNumber", "index": 2}
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class MenuButton : public engine::Behaviour {
 public:
  enum Action : unsigned {
    // MainMenu
    PrivacyPolicy,
    RateUs,
    Exit,
    // ExitPopup
    ExitYes,
    ExitNo,
    // PrivacyPolicyController
    PrivacyOk,
    VisitWebsite,
    ChangeConsent,
    // ConcentAndPolicy
    Accept,
    Decline,
    ShowPrivacy,
    PrivacyOkay,
    // ConfirmationPopup
    Home,
    Yes,
    No,
    // ParentGate
    GateNumber,
    GateClose,
  };
  Action action = PrivacyPolicy;
  /// The object carrying the behaviour to call (empty: a parent's, or the type's instance).
  engine::Ref<engine::Object> target;
  /// GateNumber: which number button this is.
  int index = 0;

  /// What a click does.
  void clicked();

  void onStart() override;

  static void reflect(engine::Fields<MenuButton>& f) {
    f.field("action", &MenuButton::action).field("target", &MenuButton::target).field("index", &MenuButton::index);
  }

 private:
  template <class T>
  T* find() const;
};

template <>
struct engine::EnumNames<MenuButton::Action> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"PrivacyPolicy", "RateUs",      "Exit",      "ExitYes",       "ExitNo",
                                            "PrivacyOk",     "VisitWebsite", "ChangeConsent", "Accept", "Decline",
                                            "ShowPrivacy",   "PrivacyOkay", "Home",      "Yes",           "No",
                                            "GateNumber",    "GateClose"};
    return n;
  }
};
