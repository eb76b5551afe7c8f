// The main menu scene as the game ships it, loaded in a headless test world with chosen
// preferences, and a small play scene (code-built, named "Play") to go on to, so that the
// persistent settings panel and the home confirmation travel as they do in the game.
#pragma once

#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "adsdk/TestNetwork.h"
#include "support/TestWorld.h"

namespace menutest {

class MenuWorld {
 public:
  /// `prefs`: what the preferences hold before the scene starts; `folder`: where they live
  /// (empty: in memory only).
  explicit MenuWorld(const std::map<std::string, int>& prefs = {}, const std::string& folder = "",
                     engine::Vec2i screen = {1280, 720});
  /// The world's ad network (a short latency).
  adsdk::TestNetwork& network() { return adsdk::TestNetwork::of(world()); }

  testkit::TestWorld tw;
  engine::World& world() { return tw.world(); }

  /// Loads "MainMenu" and runs its first frame.
  void loadMenu();
  /// Loads the code-built "Play" scene (a camera and an event system) and runs a frame.
  void loadPlay();

  /// The object at a scene path ("UI/Exit Popup/Panel"), active or not; fails the test if none.
  engine::Object& at(const std::string& path);
  bool active(const std::string& path) { return at(path).activeInHierarchy(); }
  /// The Button at a path is switched on (its component enabled).
  bool buttonOn(const std::string& path);

  /// A tap (press and release, two frames) at the middle of the UI element at `path`.
  void tap(const std::string& path);
  /// A grown-up's tap on a question: they read it first, so the tap waits (at most 2 s) until
  /// the button takes presses, then taps it.
  void answer(const std::string& path);
  /// Solves the open parent gate: its numbers tapped from the smallest up.
  void solveGate();
  /// The back key, one frame.
  void back();
  /// Runs `seconds` of frames.
  void run(float seconds) { tw.run(seconds); }
  void step(int n = 1) { tw.step(n); }

  /// Ad requests received by the test network with (true) or without (false) "npa" = "1".
  int npaRequests(bool withNpa);
  /// Preference value, or -1 when absent.
  int pref(const std::string& key);
};

}  // namespace menutest
