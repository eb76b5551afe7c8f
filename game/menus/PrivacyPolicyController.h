// The privacy notice of the main menu. It slides in whenever it is enabled (on the first run
// before anything else, later from the menu's privacy-policy button), offers the privacy policy
// page, and on OK slides out, brings the main menu to life, shows the banner and, on the first
// acknowledgement, starts the advertising SDK and records that the first run is over. Opened
// again later it also lets a grown-up change the advertising consent.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/menus/ConcentAndPolicy.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ParentGate.h"

class PrivacyPolicyController : public engine::Behaviour {
 public:
  /// The sliding panel of the notice.
  engine::Ref<engine::Object> mainObject;
  /// The scene's main menu.
  engine::Ref<MainMenu> mainMenu;
  /// Main-menu buttons whose Button components are off while the notice is shown.
  engine::Ref<engine::Object> btnPrivacyPolicy;
  engine::Ref<engine::Object> btnPlay;
  /// The OK button; it carries an audio source with its click sound.
  engine::Ref<engine::Object> okButton;
  /// The privacy policy page (an https:// address).
  std::string visitWebsiteLink;
  /// The visit-website button; it carries an audio source with its click sound.
  engine::Ref<engine::Object> visitWebsite;
  /// The grown-up check before the website and before a consent change (none: no check).
  engine::Ref<ParentGate> parentGate;
  /// The consent panel that a grown-up can bring back from the notice.
  engine::Ref<ConcentAndPolicy> consent;

  /// Switches the menu's privacy-policy and play buttons off and slides the panel to world x 0.
  void slideIntoScene();
  /// Slides the panel out; when it is out the menu starts (see the .cpp for the order).
  void btnOk();
  /// Plays the click and opens visitWebsiteLink (https:// only), behind the parent gate.
  void btnVisitWebsite();
  /// Behind the parent gate: shows the consent panel again so the answer can be changed.
  void btnChangeConsent();

  void onEnable() override;

  static void reflect(engine::Fields<PrivacyPolicyController>& f) {
    f.field("mainObject", &PrivacyPolicyController::mainObject)
        .field("mainMenu", &PrivacyPolicyController::mainMenu)
        .field("btnPrivacyPolicy", &PrivacyPolicyController::btnPrivacyPolicy)
        .field("btnPlay", &PrivacyPolicyController::btnPlay)
        .field("okButton", &PrivacyPolicyController::okButton)
        .field("visitWebsiteLink", &PrivacyPolicyController::visitWebsiteLink)
        .field("visitWebsite", &PrivacyPolicyController::visitWebsite)
        .field("parentGate", &PrivacyPolicyController::parentGate)
        .field("consent", &PrivacyPolicyController::consent);
  }

 private:
  void slideOutDone();
};
