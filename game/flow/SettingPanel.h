// The settings menu that stays on screen in every scene: a column of buttons whose first one
// (the settings button) is always shown. Tapping it fans the others out below it and dims the
// scene; once the fan-out ends the game is paused and silent. The settings button again, the
// close control, the back key, a scene change or a scene load collapse it and bring the sound
// back as the music setting says. The main menu and the loading screen show no home button.
//
// The panel's object lives for the whole run: the first one made is kept across scene loads and
// any later copy (each scene carries one) destroys itself when it is created.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registration.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "game/session/GameSession.h"

class SettingPanel : public engine::Behaviour {
 public:
  // --- Run-wide state (never saved) ----------------------------------------------------------
  /// The music setting of this run; every launch starts with music on.
  static bool& playMusic(engine::World& world) { return GameSession::of(world).playMusic; }
  /// While false the settings button does nothing (a scene change is under way).
  static bool& canTapSettings(engine::World& world) { return GameSession::of(world).canTapSettings; }
  /// The surviving panel.
  static engine::Ref<SettingPanel>& instance(engine::World& world) { return GameSession::of(world).instance<SettingPanel>(); }
  static SettingPanel* Instance(engine::World& world) { return instance(world).get(); }

  // --- Scene-set fields ----------------------------------------------------------------------
  /// True from the start of a fan-out until a closing routine runs its first step.
  bool openMenu = false;
  /// The menu buttons in display order: 0 is the settings button, which stays put; the last
  /// one's tween ends the fan-out. Each carries a Button and an Image.
  std::vector<engine::Ref<engine::Object>> menuButton;
  /// Background-music sources whose volume the panel sets.
  std::vector<engine::Ref<engine::AudioSource>> bgSounds;
  /// The home confirmation that travels with the panel (hidden in "Loading").
  engine::Ref<engine::Object> confirmationObject;
  /// The dimming background shown while the menu is open (carries an Image).
  engine::Ref<engine::Object> blackBG;
  /// Blocks presses on the scene while the menu is open; shown and hidden with blackBG.
  engine::Ref<engine::Object> colliderOfBG;
  /// The music toggle; its Image shows musicOn or musicOff.
  engine::Ref<engine::Object> btnMusic;
  engine::AssetRef<engine::Sprite> musicOff;
  engine::AssetRef<engine::Sprite> musicOn;
  /// Vertical distance between two fanned-out buttons, in the buttons' parent's local units.
  float gapBetweenButtons = 170;

  // --- Operations bound to the menu's buttons ------------------------------------------------
  /// Opens the menu, or collapses it when it is already open.
  void settingsButton();
  /// The close control: collapses the menu.
  void CrossButton();
  /// Toggles the music (and, through the listener volume, every sound of the game).
  void musicButtonClickEvent();
  /// A fresh closing routine, not started: the caller starts it on one of its own behaviours.
  /// It collapses the menu only when it is open and paused; otherwise it ends at once.
  engine::Routine CloseSettingsPanel();

  // --- Engine steps --------------------------------------------------------------------------
  void onCreate() override;
  void onStart() override;
  /// The back key closes an open menu where nothing else takes it (the loading screen).
  void onFrame() override;
  /// After each scene load but the panel's first: time runs, the buttons come back, the
  /// confirmation follows the new scene's camera, and an open menu collapses.
  void onSceneLoaded() override;

  // --- Read-only state (tests, other behaviours) ---------------------------------------------
  bool turnOffMusicState() const { return turnOffMusic; }
  bool canStartNowState() const { return canStartNow; }
  int listSizeState() const { return listSize; }

  static void reflect(engine::Fields<SettingPanel>& f) {
    f.field("openMenu", &SettingPanel::openMenu)
        .field("menuButton", &SettingPanel::menuButton)
        .field("bgSounds", &SettingPanel::bgSounds)
        .field("confirmationObject", &SettingPanel::confirmationObject)
        .field("blackBG", &SettingPanel::blackBG)
        .field("colliderOfBG", &SettingPanel::colliderOfBG)
        .field("btnMusic", &SettingPanel::btnMusic)
        .field("musicOff", &SettingPanel::musicOff)
        .field("musicOn", &SettingPanel::musicOn)
        .field("gapBetweenButtons", &SettingPanel::gapBetweenButtons);
  }

 private:
  /// Pauses the game and silences every sound at the end of a fan-out.
  void TimeScaleOff();
  static engine::Routine closeRoutine(engine::Ref<SettingPanel> panel);

  /// True while music is on (the next tap of the music button turns it off).
  bool turnOffMusic = true;
  /// True once a fan-out has completed and the game is paused.
  bool canStartNow = false;
  int listSize = 0;
  /// The menu's pause (and silence) while it is open.
  engine::Registration hold_;
};
