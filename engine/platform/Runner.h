// Glue between a Platform and a World: pumps the platform's events into the Input service at the
// input stage and runs one frame per call, so a browser build can drive it from its animation
// frame instead of a blocking loop.
#pragma once

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace engine {

class Runner {
 public:
  Runner(World& world, Platform& platform);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  /// One frame. Returns false once the program should end (quit requested).
  bool tick();
  long framesRun() const { return frames_; }

 private:
  World& world_;
  Platform& platform_;
  Registration hook_;
  long frames_ = 0;
};

}  // namespace engine
