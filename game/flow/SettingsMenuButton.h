// Binds a UI button on the same object to one of the settings panel's operations: the settings
// button, the close control or the music toggle. (Scene files hold no method calls, so this
// small binding sits on each button.) It calls the panel it belongs to (the nearest SettingPanel
// among its parents), or SettingPanel::instance when it sits outside one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class SettingPanel;

class SettingsMenuButton : public engine::Behaviour {
 public:
  enum Action : unsigned { Settings, Cross, Music };
  Action action = Settings;

  /// What a click does.
  void clicked();
  /// The panel this button drives (its own panel, else the surviving one), or nullptr.
  SettingPanel* panel() const;

  void onStart() override;

  static void reflect(engine::Fields<SettingsMenuButton>& f) { f.field("action", &SettingsMenuButton::action); }
};

template <>
struct engine::EnumNames<SettingsMenuButton::Action> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Settings", "Cross", "Music"};
    return n;
  }
};
