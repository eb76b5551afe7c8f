// A peak limiter for the summed output: keeps every sample within a ceiling below full scale.
//
// The mixer adds its voices in float without clamping, so a few loud sounds at once (a jingle, a
// chime and a loop) can pass 1.0; clamping there would clip (a harsh crackle). The limiter follows
// the peak of each frame: when a frame would pass the ceiling the gain drops at once to just
// what keeps it at the ceiling (no sample ever passes it), then comes back to 1 with a smooth
// release. No look-ahead: the gain step at an onset is heard as a dip, not as a click of
// clipped samples.
#pragma once

namespace engine {

class Limiter {
 public:
  /// ceiling: the highest magnitude out (0..1). releaseSeconds: time for the gain to recover
  /// most of the way (about 63 %) after a loud passage.
  explicit Limiter(float ceiling = 0.89f, float releaseSeconds = 0.12f, int sampleRate = 44100);

  /// Limits interleaved float samples in place: `frames` frames of `channels` samples.
  void process(float* samples, int frames, int channels);

  float ceiling() const { return ceiling_; }
  /// The gain applied to the last frame (1 = untouched).
  float gain() const { return gain_; }
  /// The highest magnitude seen going in, and the number of frames that needed a gain below 1.
  float peakIn() const { return peakIn_; }
  long limitedFrames() const { return limitedFrames_; }

 private:
  float ceiling_;
  float release_;  // per-frame step of the gain back towards 1
  float gain_ = 1;
  float peakIn_ = 0;
  long limitedFrames_ = 0;
};

}  // namespace engine
