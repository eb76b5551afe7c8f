/*
 * Settles the language by trying sources in turn and stopping at the first that serves: the forced
 * code, the stored number, then a match against the device's list. Both functions work on the
 * world's Language service and share the preference under kPref, which choose writes as a number
 * and start reads back. Nothing is written during start, so a forced or matched language is not
 * recorded here as a grown-up's choice.
 */
#include "game/menus/LanguageChoice.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Language.h"

namespace LanguageChoice {

namespace {

std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& s : list) out += (out.empty() ? "" : ", ") + s;
  return out;
}

}  // namespace

bool start(engine::World& world, const std::string& folder, const std::string& forced, std::string& error) {
  auto& language = world.service<engine::Language>();
  language.install(folder);
  if (!forced.empty()) {
    if (!language.has(forced)) {
      error = "--lang: no words for '" + forced + "' (there are: " + joined(language.codes()) + ")";
      return false;
    }
    language.choose(forced);
    engine::Log::info("Language: " + forced + " (from the command line)");
    return true;
  }
  const int stored = world.prefs().getInt(kPref, 0);
  const std::string chosen = engine::Language::numberCode(stored);
  // A stored number whose code has no catalogue falls through to the device's list; the preference
  // itself is left as it was.
  if (stored != 0 && language.has(chosen)) {
    language.choose(chosen);
    engine::Log::info("Language: " + chosen + " (a grown-up's choice)");
    return true;
  }
  if (stored != 0)
    engine::Log::warning("Language: the stored choice " + std::to_string(stored) +
                         " names no language the game has; the device's languages decide");
  const std::vector<std::string> device =
      world.platform() ? world.platform()->preferredLanguages() : std::vector<std::string>{};
  const std::string code = language.match(device);
  language.choose(code);
  // A device that says nothing gets English without a word: the log stays as it always was.
  if (!device.empty()) engine::Log::info("Language: " + code + " (the device prefers " + joined(device) + ")");
  return true;
}

void choose(engine::World& world, const std::string& code) {
  auto& language = world.service<engine::Language>();
  // A refused code returns before the preference is touched, so an earlier stored choice survives.
  if (!language.choose(code)) {
    engine::Log::warning("Language: no words for '" + code + "'");
    return;
  }
  world.prefs().setInt(kPref, engine::Language::codeNumber(code));
  engine::Log::info("Language: " + code + " (a grown-up's choice)");
}

}  // namespace LanguageChoice
