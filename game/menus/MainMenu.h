// The main menu scene's controller, on its main camera. On the first run (the privacy notice
// never acknowledged on this device) it shows only the notice and keeps the menu inert until
// the notice's OK; on later runs it shows the banner, makes sure the advertising SDK is
// started and enables the menu's buttons at once. The back key opens the exit popup, or
// collapses the settings menu when that is open.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/menus/ParentGate.h"
#include "game/session/GameSession.h"

class MainMenu : public engine::Behaviour {
 public:
  /// The main menu of the current scene; set before its first frame.
  static engine::Ref<MainMenu>& instance(engine::World& world) { return GameSession::of(world).instance<MainMenu>(); }

  /// The exit popup's object (it carries ExitPopup).
  engine::Ref<engine::Object> exitPopup;
  /// The privacy notice's object (it carries PrivacyPolicyController).
  engine::Ref<engine::Object> privacyPolicyPopup;
  /// The menu's buttons; PopupButtons switches their Button components on.
  std::vector<engine::Ref<engine::Object>> buttons;
  /// The app's package identifier on the store.
  std::string packageName;
  /// While false the back key is ignored here.
  bool blExitPopup = false;
  /// The store's web site for the rate-us link (an https:// address).
  std::string storeWebHost = "https://store.example.com";
  /// The grown-up check before the rate-us link leaves the game (none: the link opens at once).
  engine::Ref<ParentGate> parentGate;

  /// Starts the advertising SDK when it has not finished starting. It never stores a consent
  /// answer: only the consent panel does, and with none stored the ads are non-personalised.
  void ShowAd();
  /// The privacy notice has closed: the buttons work and the back key acts.
  void StartMainMenu();
  /// Hides the banner and opens the privacy notice again; the menu is inert meanwhile.
  void btnPrivacyPolicyClicked();
  /// Opens the app's page on the store's web site (behind the parent gate).
  void btnRateUsClicked();
  /// The menu's exit control: opens the exit popup, as the back key does.
  void btnExitClicked();

  void onStart() override;
  void onFrame() override;

  static void reflect(engine::Fields<MainMenu>& f) {
    f.field("exitPopup", &MainMenu::exitPopup)
        .field("privacyPolicyPopup", &MainMenu::privacyPolicyPopup)
        .field("buttons", &MainMenu::buttons)
        .field("packageName", &MainMenu::packageName)
        .field("blExitPopup", &MainMenu::blExitPopup)
        .field("storeWebHost", &MainMenu::storeWebHost)
        .field("parentGate", &MainMenu::parentGate);
  }

 private:
  void PopupButtons();
};
