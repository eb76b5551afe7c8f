#include "game/menus/Links.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PercentEncode.h"
#include "engine/platform/Platform.h"

namespace menus {

bool isHttpsLink(const std::string& url) {
  static const std::string scheme = "https://";
  if (url.compare(0, scheme.size(), scheme) != 0) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  // The host runs to the first '/', '?' or '#'; it must not be empty and holds no user part.
  size_t end = url.find_first_of("/?#", scheme.size());
  if (end == std::string::npos) end = url.size();
  if (end == scheme.size()) return false;
  for (size_t i = scheme.size(); i < end; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '-' && c != '.' && c != ':') return false;
  }
  return true;
}

std::string storePageLink(const std::string& webHost, const std::string& packageName) {
  std::string base = webHost;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/store/apps/details?id=" + engine::percentEncode(packageName);
}

bool openHttpsLink(engine::World& world, const std::string& url, const char* who, const engine::Object* context) {
  if (!isHttpsLink(url)) {
    // The refused text is shown with its control characters masked: one log line stays one line.
    std::string shown = url;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    engine::Log::error(std::string(who) + ": refusing to open the link '" + shown + "' (only https:// links are opened)",
                       context);
    return false;
  }
  engine::Platform* p = world.platform();
  if (!p) {
    engine::Log::error(std::string(who) + ": no platform to open '" + url + "'", context);
    return false;
  }
  return p->openUrl(url);
}

}  // namespace menus
