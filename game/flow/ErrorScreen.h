// The game's last resort: when even the main menu cannot be loaded, a plain screen built in code
// (no scene file, no art) tells the grown-up what is wrong and that the game must be
// reinstalled, and closes the program on any key, click or tap.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/World.h"

class ErrorScreen : public engine::Behaviour {
 public:
  /// Presses that come this soon after the screen appeared are not taken: they belong to what
  /// the player was doing when things broke.
  float ignoreFirst = 0.5f;

  void onFrame() override;

 private:
  float shownFor_ = 0;
};

/// Builds the error screen into `world`: a camera, a plain dark background, the title, what is
/// wrong (`detail`, folded into lines), the reinstall line and how to close it, in the font at
/// `fontPath` (a box per character where it cannot be read). Its words are ErrorScreenWords'.
bool buildErrorScreen(engine::World& world, const std::string& detail, const std::string& fontPath);
