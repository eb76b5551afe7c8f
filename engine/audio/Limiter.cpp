#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(float ceiling, float releaseSeconds, int sampleRate) {
  ceiling_ = std::clamp(std::isfinite(ceiling) ? ceiling : 1.0f, 0.01f, 1.0f);
  const float frames = std::max(1.0f, (std::isfinite(releaseSeconds) ? releaseSeconds : 0.0f) * static_cast<float>(std::max(1, sampleRate)));
  release_ = 1.0f - std::exp(-1.0f / frames);
}

void Limiter::process(float* samples, int frames, int channels) {
  if (!samples || frames <= 0 || channels <= 0) return;
  for (int f = 0; f < frames; ++f) {
    float* frame = samples + static_cast<long>(f) * channels;
    float peak = 0;
    for (int c = 0; c < channels; ++c) {
      float v = frame[c];
      if (!std::isfinite(v)) v = frame[c] = 0;  // a broken sample must not poison the gain
      peak = std::max(peak, std::fabs(v));
    }
    peakIn_ = std::max(peakIn_, peak);
    gain_ += (1.0f - gain_) * release_;
    // Near 1 the step falls under half a float ulp and the gain would stall just below 1 for
    // good (at 0.99984 with these settings): finish the release once within 0.01 dB.
    if (gain_ > 0.999f) gain_ = 1;
    if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
    if (gain_ < 1.0f) {
      ++limitedFrames_;
      for (int c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * gain_, -ceiling_, ceiling_);
    }
  }
}

}  // namespace engine
