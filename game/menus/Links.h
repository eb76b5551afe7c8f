// Links that leave the game: the store page of the rate-us button and the privacy policy page.
// They go through the world's LinksOut (one rule for what may open, then the parent gate), so a
// scene value can never start some other program or read a file, nor open anything ungated.
#pragma once

#include <string>

namespace engine {
class Object;
class World;
}  // namespace engine

class ParentGate;

namespace menus {

/// The store's web page of an app: `webHost` + "/store/apps/details?id=" + the encoded package
/// name ("https://host" and "https://host/" both work).
std::string storePageLink(const std::string& webHost, const std::string& packageName);

/// Opens `url` once `gate` is passed (no gate: the scene's own, and none at all refuses), when it
/// keeps the link rule (engine::linkAllowed); otherwise one error line "<who>: ..." and false.
bool openLink(engine::World& world, const std::string& url, ParentGate* gate, const char* who,
              const engine::Object* context);

}  // namespace menus
