/*
 * Finds a line by key in a small English table and offers it to the world's language service as
 * the fallback.
 */
#include "game/flow/ErrorScreenWords.h"

#include "engine/core/World.h"
#include "engine/ui/Language.h"

namespace {

struct Word {
  const char* key;
  const char* text;
};

constexpr Word kWords[] = {
    {"title", "Car Wash cannot go on"},
    {"reinstall", "Some of the game's files are missing or damaged: please reinstall the game."},
    {"close", "Press any key or tap to close."},
};

}  // namespace

std::string ErrorScreenWords::text(const std::string& key) {
  for (const Word& w : kWords)
    if (key == w.key) return w.text;
  return key;
}

std::string ErrorScreenWords::text(const engine::World& world, const std::string& key) {
  const std::string english = text(key);
  // Without a language service the English line is returned as it is; with one, "title" is asked
  // for as "error.title".
  const engine::Language* language = world.findService<engine::Language>();
  return language ? language->text("error." + key, english) : english;
}
