// The home confirmation: asks whether to leave the current play scene for the main menu. It
// opens from the settings menu's home button, or from the back key in any scene but
// "MainMenu" (where the main menu owns the back key). While it is shown the game is paused and
// silent and the settings button does nothing; yes loads the main menu, no hides the popup and
// resumes the game, or hands the screen back to the settings menu when that is still open.
// Its object travels with the persistent settings panel (SettingPanel.confirmationObject).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Registration.h"
#include "game/session/GameSession.h"

class ConfirmationPopup : public engine::Behaviour {
 public:
  /// The most recently started popup; set before its first frame.
  static engine::Ref<ConfirmationPopup>& instance(engine::World& world) { return GameSession::of(world).instance<ConfirmationPopup>(); }

  /// The scene loaded on yes.
  std::string loadScene = "MainMenu";
  /// The popup itself; its Image dims the screen behind the dialog.
  engine::Ref<engine::Object> popup;
  /// Blocks presses; shown and hidden together with popup.
  engine::Ref<engine::Object> colliderObject;
  /// While false the back key is ignored.
  bool canPressEscape = true;

  void HomeButtonClickEvent();
  void YesButton();
  void NoButton();

  /// The popup is up (for the settings menu and tests).
  bool shown() const;
  /// It paused time and sound itself (opened by the back key with the settings menu closed).
  bool pausedByBackKey() const { return pausedHere_; }

  void onStart() override;
  void onFrame() override;

  static void reflect(engine::Fields<ConfirmationPopup>& f) {
    f.field("loadScene", &ConfirmationPopup::loadScene)
        .namesScene()
        .field("popup", &ConfirmationPopup::popup)
        .field("colliderObject", &ConfirmationPopup::colliderObject)
        .field("canPressEscape", &ConfirmationPopup::canPressEscape);
  }

 private:
  /// Records the UI's selected object (the button just pressed) and plays its sound.
  void recordClick();
  void show();
  void hide();
  /// Time runs, the listener follows the music setting and "BGSound" plays or stays paused.
  void resumeGame();
  void setDim(bool popupDim);

  engine::Ref<engine::Object> clickedButton;
  bool pausedHere_ = false;
  /// The question's pause and silence while it is up after the back key opened it.
  engine::Registration hold_;
  /// The settings button's switch as it was when the popup opened (it is off while shown).
  bool settingsWereTappable_ = true;
  bool holdingSettings_ = false;
};
