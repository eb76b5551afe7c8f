// Links that leave the game: the store page of the rate-us button and the privacy policy page.
// Only https:// links are opened; anything else (an empty link, another scheme) is logged as an
// error and opens nothing, so a scene value can never start some other program or read a file.
#pragma once

#include <string>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace menus {

/// True for "https://" followed by a host (letters, digits, '-', '.', an optional port), and no
/// spaces or control characters anywhere.
bool isHttpsLink(const std::string& url);

/// The store's web page of an app: `webHost` + "/store/apps/details?id=" + the encoded package
/// name ("https://host" and "https://host/" both work).
std::string storePageLink(const std::string& webHost, const std::string& packageName);

/// Opens `url` with the platform's opener when it is an https link; otherwise logs
/// "<who>: refusing to open the link '<url>' (only https:// links are opened)" and returns false.
bool openHttpsLink(engine::World& world, const std::string& url, const char* who, const engine::Object* context);

}  // namespace menus
