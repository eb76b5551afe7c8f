// Frame time: scaled and unscaled delta, game time, real time and the global time scale.
#pragma once

namespace engine {

class Time {
 public:
  /// Scaled seconds of the current frame (unscaledDeltaTime x timeScale).
  float deltaTime = 0;
  /// Real seconds of the current frame.
  float unscaledDeltaTime = 0;
  /// Global time scale: 0 pauses game time, 1 runs it. Tweens, scaled waits and deltaTime follow it.
  float timeScale = 1;
  /// Frames run so far.
  long frameCount = 0;

  /// Scaled seconds since the game began.
  float time() const { return static_cast<float>(time_); }
  /// Real seconds since the game began.
  float realtime() const { return static_cast<float>(realtime_); }
  double timePrecise() const { return time_; }
  double realtimePrecise() const { return realtime_; }

  /// Advances by one frame of `unscaledDt` real seconds.
  void advance(float unscaledDt) {
    unscaledDeltaTime = unscaledDt;
    deltaTime = unscaledDt * timeScale;
    time_ += static_cast<double>(deltaTime);
    realtime_ += static_cast<double>(unscaledDt);
    ++frameCount;
  }

 private:
  double time_ = 0;
  double realtime_ = 0;
};

}  // namespace engine
