/*
 * Builds the store address and passes links to the world's LinksOut together with a callback that
 * asks the given gate.
 */
#include "game/menus/Links.h"

#include "engine/core/World.h"
#include "engine/platform/LinksOut.h"
#include "engine/platform/PercentEncode.h"
#include "game/menus/ParentGate.h"

namespace menus {

std::string storePageLink(const std::string& webHost, const std::string& packageName) {
  // Trailing slashes go first, so the path appended below never doubles one.
  std::string base = webHost;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/store/apps/details?id=" + engine::percentEncode(packageName);
}

bool openLink(engine::World& world, const std::string& url, ParentGate* gate, const char* who,
              const engine::Object* context) {
  engine::LinksOut::Gate ask;
  if (gate) {
    engine::Ref<ParentGate> g(gate);
    ask = [g](std::function<void()> passed) {
      // With the gate gone, `passed` is dropped and never run.
      if (ParentGate* p = g.get()) p->ask(std::move(passed));
    };
  }
  return world.service<engine::LinksOut>().open(url, who, context, ask);
}

}  // namespace menus
