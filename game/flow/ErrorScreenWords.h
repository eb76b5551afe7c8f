// The words of the built-in error screen, for the grown-up who has to fix things: kept in one
// table so that they can be given in the player's language in one place.
#pragma once

#include <string>

namespace ErrorScreenWords {

/// The line under `key` ("title", "reinstall", "close"); the key itself when there is none.
std::string text(const std::string& key);

}  // namespace ErrorScreenWords
