// Command line of `carwash`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/AdOptions.h"
#include "engine/core/Math.h"

namespace app {

/// The cars the game has (ids 0 to kCarCount - 1), as the road and workshop scenes list them.
inline constexpr int kCarCount = 4;

struct Options {
  bool headless = false;
  std::string scene;           ///< first scene; empty: the game's default
  long frames = -1;            ///< stop after N frames; -1: run until quit
  float dt = 1.0f / 60.0f;     ///< fixed step (headless)
  engine::Vec2i size{1280, 720};
  std::string screenshot;      ///< PNG of the last frame, written at exit
  std::string replay;          ///< input script to feed
  std::string record;          ///< input script to write
  std::string log;             ///< log file
  std::string prefs;           ///< preferences folder
  std::string assets;          ///< assets root
  std::optional<unsigned> seed;
  std::optional<int> car;      ///< the selected car for scenes that show one (until the carousel exists)
  int fps = 60;                ///< frame cap in a window when the display does not pace frames
  bool verbose = false;        ///< info lines on the console too (they always go to --log)
  bool offline = false;
  bool check = false;          ///< load every scene, report errors, exit
  bool components = false;     ///< print the reference of component types, exit
  bool help = false;
  bool autoplay = false;       ///< the game plays itself through pointer events
  /// --autoplay-with: how it plays ("pointer", "keys", "pad", "scan" or "taps").
  std::string autoplayHands = "pointer";
  std::string photos;          ///< folder for the car's photos; empty: the platform's pictures folder
  std::string lang;            ///< the language of the grown-ups' words; empty: the stored or the device's
  AdOptions ads;               ///< the --ads-* switches (the test ad network)
};

/// Parses argv. On a bad option returns false with a one-line message in `error`.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* usageText();

}  // namespace app
