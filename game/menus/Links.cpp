#include "game/menus/Links.h"

#include <cctype>

#include "engine/core/World.h"
#include "engine/platform/LinksOut.h"
#include "game/menus/ParentGate.h"

namespace menus {

std::string percentEncode(const std::string& raw) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(raw.size());
  for (unsigned char c : raw) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string storePageLink(const std::string& webHost, const std::string& packageName) {
  std::string base = webHost;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/store/apps/details?id=" + percentEncode(packageName);
}

bool openLink(engine::World& world, const std::string& url, ParentGate* gate, const char* who,
              const engine::Object* context) {
  engine::LinksOut::Gate ask;
  if (gate) {
    engine::Ref<ParentGate> g(gate);
    ask = [g](std::function<void()> passed) {
      if (ParentGate* p = g.get()) p->ask(std::move(passed));
    };
  }
  return world.service<engine::LinksOut>().open(url, who, context, ask);
}

}  // namespace menus
