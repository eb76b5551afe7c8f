// Which language the grown-ups' words are in: a language given at start (--lang), else the one
// a grown-up chose behind the parent gate (kept under "Language"), else the first of the
// device's preferred languages that the game speaks, else English.
#pragma once

#include <string>

#include "engine/core/World.h"

namespace LanguageChoice {

/// The preference key of a grown-up's choice: the language code as Language::codeNumber gives
/// it; absent (or 0) when the device's languages decide.
inline constexpr const char* kPref = "Language";

/// Reads the catalogues of `folder` (assets/lang) and shows the start language, logging which
/// and why. False with a one-line message when `forced` names a language the game has no words
/// for (the message lists those it has).
bool start(engine::World& world, const std::string& folder, const std::string& forced, std::string& error);
/// A grown-up's choice: shown at once and kept for later runs.
void choose(engine::World& world, const std::string& code);

}  // namespace LanguageChoice
