// The words of the built-in error screen, for the grown-up who has to fix things. They come from
// the world's language under "error.<key>" (assets/lang/*.lang); the English table here stands in
// when no catalogue could be read, which is likely when the game's files are what is broken.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace ErrorScreenWords {

/// The English line under `key` ("title", "reinstall", "close"); the key itself when there is none.
std::string text(const std::string& key);
/// The same line in the language of `world` (English when its catalogue lacks it).
std::string text(const engine::World& world, const std::string& key);

}  // namespace ErrorScreenWords
