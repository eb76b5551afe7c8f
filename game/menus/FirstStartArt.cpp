#include "game/menus/FirstStartArt.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/SceneLibrary.h"

namespace {

// The object named by the component's field `field`, when `shown` says its start switches it on
// (as the component's onStart decides).
engine::SceneLibrary::ArtAhead shownWhen(std::string field, std::function<bool(engine::World&)> shown) {
  return [field = std::move(field), shown = std::move(shown)](engine::World& world, const nlohmann::json& fields) {
    const auto path = fields.find(field);
    if (path == fields.end() || !path->is_string() || !shown(world)) return std::vector<std::string>{};
    return std::vector<std::string>{path->get<std::string>()};
  };
}

}  // namespace

void addFirstStartArt() {
  // The ads question, until it is answered (ConcentAndPolicy::onStart).
  engine::SceneLibrary::addArtAhead(
      "ConcentAndPolicy", shownWhen("consentPanel", [](engine::World& w) { return !w.prefs().hasKey("ConsentSet"); }));
  // The privacy notice of a first game (MainMenu::onStart).
  engine::SceneLibrary::addArtAhead("MainMenu", shownWhen("privacyPolicyPopup", [](engine::World& w) {
                                      return w.prefs().getInt("FirstTimeGamePlay", 0) == 0;
                                    }));
}
