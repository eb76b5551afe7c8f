/*
 * Runs the shipped main menu in a headless world and lets tests drive it with the player's own
 * input. The constructor sets up the network, decoders, preferences and scenes, and loadMenu must
 * come before anything that looks up a menu object. Lookups by path go through at(); tap() turns
 * the element found into mouse events, and answer() and solveGate() build on tap() with a wait for
 * the button.
 */
#include "MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "adsdk/TestNetwork.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/flow/LoadingBar.h"
#include "game/flow/NextButtonEventClick.h"
#include "game/flow/SettingPanel.h"
#include "game/menus/ParentGate.h"
#include "game/workshop/GeneralFunctions.h"

namespace menutest {

MenuWorld::MenuWorld(const std::map<std::string, int>& prefs, const std::string& folder, engine::Vec2i screen)
    : tw(screen) {
  network().latency = 0.2;
  tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
  tw.platform().setTextRasterizer(std::make_shared<engine::SdlTextRasterizer>());
  world().prefs().open(folder);
  // Written after open, so these values replace what the folder held; with no prefs given, an
  // earlier world's stored answers stay.
  for (const auto& [k, v] : prefs) world().prefs().setInt(k, v);
  world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
  world().registerScene("Play", [](engine::World& w) {
    engine::Object& cam = w.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<engine::Camera>();
    w.createObject("EventSystem").addComponent<engine::EventSystem>();
    return true;
  });
}


void MenuWorld::loadMenu() {
  ASSERT_TRUE(world().loadSceneNow("MainMenu"));
  step();
}

void MenuWorld::loadPlay() {
  world().loadScene("Play");
  // The change is only requested above, unlike the immediate load in loadMenu, so frames must pass
  // before the name is checked.
  step(2);
  ASSERT_EQ(world().activeSceneName(), "Play");
}

engine::Object& MenuWorld::at(const std::string& path) {
  for (engine::Object* o : world().allObjects()) {
    if (o->destroyRequested()) continue;
    std::string p = o->name();
    // Built from the leaf up to the root: "Panel", "Exit Popup/Panel", "UI/Exit Popup/Panel". Only
    // a full path matches, and the first match wins.
    for (engine::Object* up = o->parent(); up; up = up->parent()) p = up->name() + "/" + p;
    if (p == path) return *o;
  }
  ADD_FAILURE() << "no object at " << path;
  // ADD_FAILURE does not stop the test, so the caller still needs a valid reference.
  static engine::Object none;
  return none;
}

bool MenuWorld::buttonOn(const std::string& path) {
  auto* b = at(path).getComponent<engine::Button>();
  return b && b->enabled();
}

void MenuWorld::tap(const std::string& path) {
  auto* r = at(path).getComponent<engine::UiRect>();
  ASSERT_NE(r, nullptr) << path;
  engine::Rect s = r->screenRect();
  const float x = s.x + s.w / 2;
  // The rect counts y from the bottom, the mouse from the top: on a 720-high screen, y 100 and
  // height 40 give 600.
  const float y = static_cast<float>(tw.platform().screenSize().y) - (s.y + s.h / 2);
  tw.mouseDown(x, y);
  tw.mouseUp(x, y);
}

void MenuWorld::answer(const std::string& path) {
  auto* b = at(path).getComponent<engine::Button>();
  ASSERT_NE(b, nullptr) << path;
  for (int i = 0; i < 120 && !b->acceptsPresses(); ++i) step();
  tap(path);
}

void MenuWorld::solveGate() {
  auto* gate = at("Gate UI/Parent Gate").getComponent<ParentGate>();
  ASSERT_TRUE(gate && gate->isOpen());
  std::vector<int> order(gate->numbers().size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Sorts positions, not values: numbers 7, 2, 5 give the order 1, 2, 0.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return gate->numbers()[a] < gate->numbers()[b]; });
  for (int i : order) answer("Gate UI/Parent Gate/Panel/Dialog/Number " + std::to_string(i));
}

void MenuWorld::back() {
  tw.queue({engine::InputEvent::Back, 0, {}});
  step();
}

int MenuWorld::npaRequests(bool withNpa) {
  int n = 0;
  for (const adsdk::RequestRecord& r : network().requests()) {
    auto it = r.request.extras.find("npa");
    const bool npa = it != r.request.extras.end() && it->second == "1";
    if (npa == withNpa) ++n;
  }
  return n;
}

int MenuWorld::pref(const std::string& key) {
  return world().prefs().hasKey(key) ? world().prefs().getInt(key) : -1;
}

}  // namespace menutest
