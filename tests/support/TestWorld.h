// Test harness: a world on the headless platform with a fixed step, scripted input and a log
// that the test can read. Build a scene in code (or load a fixture), step frames, assert.
//
// Every warning or error logged while a test world is alive (its teardown included) fails the
// test unless the test declared it with expectLog(); a declared line that never came fails it
// too. A mistake that only logs is a mistake the suite sees.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Runner.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace testkit {

class TestWorld {
 public:
  explicit TestWorld(engine::Vec2i screen = {1280, 720}, float step = 1.0f / 60.0f);
  ~TestWorld();

  engine::World& world() { return world_; }
  engine::HeadlessPlatform& platform() { return platform_; }
  engine::Input& input() { return world_.service<engine::Input>(); }
  engine::MemoryLog& log() { return log_; }
  /// Declares a warning or error line this test causes on purpose: every such line that holds
  /// `text` is expected (at least one must come).
  void expectLog(const std::string& text) { logCheck_.expect(text, true); }
  /// The same for a line that may or may not come (a fixture's known warning, say).
  void allowLog(const std::string& text) { logCheck_.expect(text, false); }

  /// Builds a scene in code (its steps run when the builder returns), under `name`.
  void build(const std::function<void(engine::World&)>& builder, const std::string& name = "Test");
  /// Runs n frames.
  void step(int n = 1);
  /// Runs frames until `seconds` of real time have passed.
  void run(float seconds);

  // Pointer helpers: positions in window pixels from the top-left; each call is one frame.
  void mouseDown(float x, float y);
  void mouseMove(float x, float y);
  void mouseUp(float x, float y);
  void touchDown(int finger, float x, float y);
  void touchMove(int finger, float x, float y);
  void touchUp(int finger, float x, float y);
  /// Queues an event for the next frame without stepping.
  void queue(const engine::InputEvent& e) { platform_.push(e); }

 private:
  /// Collects the warnings and errors nobody declared; reports them (and the declared lines that
  /// never came) as test failures when it goes, after the world and its teardown.
  class LogCheck {
   public:
    LogCheck();
    ~LogCheck();
    LogCheck(const LogCheck&) = delete;
    LogCheck& operator=(const LogCheck&) = delete;
    void expect(const std::string& text, bool required) { expected_.push_back({text, required, 0}); }

   private:
    struct Expected {
      std::string text;
      bool required;
      int seen;
    };
    std::vector<Expected> expected_;
    std::vector<engine::LogEntry> lines_;  // every warning and error, in order
    int sink_;
  };

  LogCheck logCheck_;  // first: it outlives the world
  engine::MemoryLog log_;
  engine::HeadlessPlatform platform_;
  engine::World world_;
  engine::Runner runner_;
};

}  // namespace testkit
