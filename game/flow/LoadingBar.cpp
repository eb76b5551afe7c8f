#include "game/flow/LoadingBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/PauseArbiter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/Platform.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/flow/NextButtonEventClick.h"
#include "game/flow/ScreenFader.h"

ENGINE_COMPONENT(LoadingBar, engine::Behaviour)


namespace {

// Where the game goes when the stored target is no scene at all.
const char* const kFallbackScene = "MainMenu";

// fill x 100 to the nearest integer, a value exactly halfway going to the even neighbour.
std::string percentText(float fill) {
  return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(fill * 100.0f))));
}

}  // namespace

// The loading screen starts with time running as far as the live requests allow (a full-screen
// ad still up keeps it paused, and the bar waits).
void LoadingBar::onCreate() { engine::PauseArbiter::of(world()).refresh(); }

void LoadingBar::onStart() {
  check = true;
  ++addcount(world());
  // The next scene's art is rasterised beside the bar, so that entering it never stalls.
  world().service<engine::SceneLibrary>().prefetchArt(NextButtonEventClick::nextScene(world()));
  // The banner is reloaded on every loading screen once the advertising SDK has started.
  if (MobAdsNetwork::initialized(world()))
    if (MobAdsNetwork* ads = adsManager()) ads->loadBanner();
}

MobAdsNetwork* LoadingBar::adsManager() const {
  MobAdsNetwork* ads = MobAdsNetwork::instance(world()).get();
  if (!ads) engine::Log::warning("LoadingBar: no advertising manager in this run", &object());
  return ads;
}

void LoadingBar::onFrame() {
  engine::Image* bar = fillBar.get();
  // Without its bar the screen could never fill: say so once and go on as if it were full.
  if (!bar && check) engine::Log::error("LoadingBar: no fillBar, loading at once", &object());
  const float fill = bar ? bar->fillAmount : 1.0f;
  if (fill >= 1 || !check) {
    if (check) {
      check = false;
      startRoutine(fadeAndLoad(NextButtonEventClick::nextScene(world())));
    }
    return;
  }
  const std::string percent = percentText(fill);
  engine::Text* label = text.get();
  engine::Platform* platform = world().platform();
  const bool online = platform && platform->internetReachable();
  std::string line;
  if (GameSession::of(world()).showAd && online) {
    line = (addcount(world()) % 2 != 0 ? "Loading: " : "Loading Ad: ") + percent + "%";
    if (!adShowed && fill > 0.3f && GameSession::of(world()).showAd && addcount(world()) % 2 == 0) {
      if (MobAdsNetwork* ads = adsManager()) ads->ShowInterstitial();
      adShowed = true;
    }
  } else {
    line = "Loading: " + percent + "%";
  }
  if (label) label->text = line;
  bar->fillAmount = std::clamp(fill + world().time().deltaTime * kFillPerSecond, 0.0f, 1.0f);
}

engine::Routine LoadingBar::fadeAndLoad(std::string scene) {
  if (ScreenFader* fader = ScreenFader::instance(world()).get()) fader->sceneLoaded(1);
  co_await engine::waitRealSeconds(ScreenFader::sceneChangeWait(world(), "LoadingBar"));
  if (MobAdsNetwork::initialized(world()))
    if (MobAdsNetwork* ads = adsManager()) ads->HideBanner();
  if (scene.empty() || !world().sceneExists(scene)) {
    engine::Log::error("LoadingBar: no scene named \"" + scene + "\" to load, going to " + kFallbackScene, &object());
    scene = kFallbackScene;
  }
  engine::Log::info("Loading scene \"" + scene + "\"");
  world().loadScene(scene);
}
