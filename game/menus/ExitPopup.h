// The exit confirmation of the main menu: it slides in with an elastic motion whenever it is
// enabled, quits the program on yes, and slides out and hides itself on no. While it is shown
// the menu's privacy-policy and play buttons are switched off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

class ExitPopup : public engine::Behaviour {
 public:
  /// The panel that slides.
  engine::Ref<engine::Object> popup;
  /// Main-menu buttons whose Button components are off while the popup is shown.
  engine::Ref<engine::Object> btnPrivacyPolicy;
  engine::Ref<engine::Object> btnPlay;
  /// The answers; each object carries an audio source with its click sound.
  engine::Ref<engine::Button> btnYes;
  engine::Ref<engine::Button> btnNo;

  /// Switches the two menu buttons off and slides the panel to world x 0 over 1 s
  /// (out-elastic, amplitude 0, period 0.8); logs "Slides" when it arrives.
  void slideIntoScene();
  /// Plays the yes sound and ends the program.
  void btnYesClicked();
  /// Plays the no sound and slides the panel out to local x 2847 over 0.3 s (in-elastic);
  /// only then are the menu buttons switched on again and this object hidden.
  void btnNoClicked();

  void onEnable() override;

  static void reflect(engine::Fields<ExitPopup>& f) {
    f.field("popup", &ExitPopup::popup)
        .field("btnPrivacyPolicy", &ExitPopup::btnPrivacyPolicy)
        .field("btnPlay", &ExitPopup::btnPlay)
        .field("btnYes", &ExitPopup::btnYes)
        .field("btnNo", &ExitPopup::btnNo);
  }

 private:
  void setMenuButtons(bool on);
};
