/*
 * Covers the screen with FadingTexture at an opacity that onGui moves up or down. sceneLoaded only
 * sets the direction, 1 to cover and -1 to clear, and sceneChangeWait tells the scene-change
 * routines how long to wait.
 */
#include "game/flow/ScreenFader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Gui.h"

ENGINE_COMPONENT(ScreenFader, engine::Behaviour)


void ScreenFader::onCreate() { instance(world()) = this; }

void ScreenFader::sceneLoaded(int direction) { FadingDirection = direction; }

float ScreenFader::sceneChangeWait(engine::World& world, const char* who) {
  if (ScreenFader* fader = instance(world).get()) return fader->FadingSpeed;
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(kDefaultFadingSpeed));
  // A missing fader is logged but does not stop the change, which goes on after the default wait.
  engine::Log::error(std::string(who) + ": no ScreenFader in the scene, waiting " + seconds + " s");
  return kDefaultFadingSpeed;
}

void ScreenFader::onGui() {
  // Scaled delta: with the time scale at 0 (settings open) the overlay holds still.
  a += FadingSpeed * static_cast<float>(FadingDirection) * world().time().deltaTime;
  // Without the clamp the value would run past its ends, and a change of direction would show
  // late.
  a = std::clamp(a, 0.0f, 1.0f);
  engine::Vec2i screen{1280, 720};
  if (engine::Platform* p = world().platform()) screen = p->screenSize();
  engine::Gui::drawTexture(world(), engine::Rect{0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)},
                           FadingTexture, engine::Color{1, 1, 1, a}, Depth);
}
