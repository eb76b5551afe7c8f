/*
 * Drives a world frame by frame and turns its undeclared warnings and errors into test failures.
 * Scenes, time and pointer input all advance through the runner's tick: a pointer helper pushes
 * its event first and then steps, so that frame can take it. The log check only gathers lines
 * while the test runs and judges them in its destructor.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Reflect.h"
#include "engine/data/EngineTypes.h"

namespace testkit {

using engine::InputEvent;

TestWorld::TestWorld(engine::Vec2i screen, float step)
    : platform_(screen, step), world_(&platform_), runner_(world_, platform_) {
  engine::Log::setStderr(false);
  // What the app registers at start for the engine (game tests add the game's: GameTypesSetUp).
  engine::registerEngineTypes(engine::TypeRegistry::get());
}

TestWorld::~TestWorld() = default;

TestWorld::LogCheck::LogCheck() {
  sink_ = engine::Log::addSink([this](const engine::LogEntry& e) {
    if (e.level != engine::LogLevel::Info) lines_.push_back(e);
  });
}

TestWorld::LogCheck::~LogCheck() {
  // The sink holds this object's address, so it goes before the lists are read and destroyed.
  engine::Log::removeSink(sink_);
  // A declaration covers its lines whether it was made before or after they came.
  std::vector<engine::LogEntry> stray;
  for (const engine::LogEntry& e : lines_) {
    bool declared = false;
    // No early exit: a line counts for every declaration it contains, so "mesh" and "Custom mesh"
    // are both met by one "Custom mesh used".
    for (Expected& x : expected_)
      if (e.text.find(x.text) != std::string::npos) {
        ++x.seen;
        declared = true;
      }
    if (!declared) stray.push_back(e);
  }
  for (const engine::LogEntry& e : stray)
    ADD_FAILURE() << "undeclared " << engine::logLevelName(e.level) << " line: " << e.text
                  << (e.hasContext ? " (on " + e.context + ")" : "") << " - declare it with expectLog() if the test causes it";
  for (const Expected& x : expected_)
    if (x.required && x.seen == 0) ADD_FAILURE() << "declared log line never came: " << x.text;
}

void TestWorld::build(const std::function<void(engine::World&)>& builder, const std::string& name) {
  // The scene keeps its own copy of the builder, which may be a temporary of the caller.
  world_.registerScene(name, [builder](engine::World& w) {
    builder(w);
    return true;
  });
  world_.loadSceneNow(name);
}

void TestWorld::step(int n) {
  for (int i = 0; i < n; ++i) runner_.tick();
}

void TestWorld::run(float seconds) {
  // Part of a frame counts as a whole one: at 1/60 s, 0.51 s is 30.6 and gives 31. The small
  // subtraction keeps a rounding error such as 30.00001 from adding a frame to 30.
  int frames = static_cast<int>(std::ceil(seconds / platform_.frameDelta() - 1e-4f));
  step(frames);
}

void TestWorld::mouseDown(float x, float y) {
  platform_.push({InputEvent::MouseDown, 0, {x, y}});
  step();
}
void TestWorld::mouseMove(float x, float y) {
  platform_.push({InputEvent::MouseMove, 0, {x, y}});
  step();
}
void TestWorld::mouseUp(float x, float y) {
  platform_.push({InputEvent::MouseUp, 0, {x, y}});
  step();
}
void TestWorld::touchDown(int finger, float x, float y) {
  platform_.push({InputEvent::TouchDown, finger, {x, y}});
  step();
}
void TestWorld::touchMove(int finger, float x, float y) {
  platform_.push({InputEvent::TouchMove, finger, {x, y}});
  step();
}
void TestWorld::touchUp(int finger, float x, float y) {
  platform_.push({InputEvent::TouchUp, finger, {x, y}});
  step();
}

}  // namespace testkit

namespace {
// Every test program runs without a display or a sound card: pick SDL's dummy drivers unless
// the caller chose others.
const bool kDummyDrivers = [] {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The constant exists for its initialiser, which sets both variables at program start.
  return true;
}();
}  // namespace
