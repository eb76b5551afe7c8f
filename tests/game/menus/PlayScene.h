// A play scene reached from the main menu (the ads started, the settings panel and the home
// question along with it), and what the menu and question tests read and press in it.
#pragma once

#include <string>

#include "MenuFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/flow/NextButtonEventClick.h"
#include "game/flow/ScreenFader.h"
#include "game/flow/SettingPanel.h"

namespace menutest::play {

inline const char* kPopup = "Settings/Confirmation/Popup";
inline const char* kCollider = "Settings/Confirmation/Collider";
inline const char* kYes = "Settings/Confirmation/Popup/Dialog/Yes";
inline const char* kNo = "Settings/Confirmation/Popup/Dialog/No";

struct Play {
  MenuWorld m{{{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}}};
  Play() {
    m.loadMenu();
    m.world().registerScene("Play", [](engine::World& w) {
      engine::Object& cam = w.createObject("Main Camera");
      cam.tag = "MainCamera";
      cam.addComponent<engine::Camera>();
      w.createObject("EventSystem").addComponent<engine::EventSystem>();
      w.createObject("Fader").addComponent<ScreenFader>();
      w.createObject("Changer").addComponent<NextButtonEventClick>();
      return true;
    });
    m.loadPlay();
    m.run(0.6f);  // the settings panel's after-load closing routine has run
  }
  SettingPanel& panel() { return *SettingPanel::instance(m.world()); }
  engine::AudioSource& music() { return *m.at("BGSound").getComponent<engine::AudioSource>(); }
  float volume() { return engine::AudioListener::volume(m.world()); }
  float timeScale() { return m.world().time().timeScale; }
  bool shown() { return m.active(kPopup); }
  engine::Color colorOf(const std::string& path) { return m.at(path).getComponent<engine::Image>()->color; }
  void openMenu() {
    m.tap("Settings/Menu/Settings");
    m.run(0.6f);
    ASSERT_TRUE(panel().canStartNowState());
  }
  void closeMenu() {
    m.tap("Settings/Menu/Settings");
    m.run(0.6f);
  }
  void musicOff() {
    openMenu();
    m.tap("Settings/Menu/Music");
    closeMenu();
    ASSERT_FALSE(SettingPanel::playMusic(m.world()));
  }
};

}  // namespace menutest::play
