// The limiter on the summed output: nothing passes its ceiling, quiet sound passes untouched,
// the gain comes back after a loud passage, and broken samples do not poison it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/Limiter.h"

using engine::Limiter;

namespace {

constexpr int kRate = 44100;

/// Stereo frames of a sine at `amp`.
std::vector<float> sine(float amp, float freq, float seconds) {
  const int n = static_cast<int>(seconds * kRate);
  std::vector<float> out(static_cast<size_t>(n) * 2);
  for (int i = 0; i < n; ++i) {
    float v = amp * std::sin(6.2831853f * freq * static_cast<float>(i) / kRate);
    out[static_cast<size_t>(i) * 2] = v;
    out[static_cast<size_t>(i) * 2 + 1] = -v;
  }
  return out;
}

float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float m = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, std::fabs(s[i]));
  return m;
}

}  // namespace

TEST(Limiter, QuietSoundPassesUntouched) {
  Limiter lim(0.89f, 0.12f, kRate);
  auto s = sine(0.7f, 440, 0.5f);
  const auto in = s;
  lim.process(s.data(), static_cast<int>(s.size() / 2), 2);
  EXPECT_EQ(s, in);
  EXPECT_EQ(lim.limitedFrames(), 0);
  EXPECT_FLOAT_EQ(lim.gain(), 1.0f);
}

// Sums far over full scale (three loud sounds at once: up to 2.4) stay at or under the ceiling,
// in every buffer size the device may use, and the loud part is not simply cut off flat.
TEST(Limiter, NothingPassesTheCeiling) {
  for (int block : {1, 64, 512, 1024, 4096}) {
    SCOPED_TRACE(block);
    Limiter lim(0.89f, 0.12f, kRate);
    auto s = sine(2.4f, 220, 0.4f);
    auto tail = sine(0.5f, 220, 1.0f);
    s.insert(s.end(), tail.begin(), tail.end());
    const int frames = static_cast<int>(s.size() / 2);
    for (int f = 0; f < frames; f += block) lim.process(s.data() + f * 2, std::min(block, frames - f), 2);
    EXPECT_LE(peak(s), 0.89f);
    EXPECT_GT(peak(s, 0, 2 * kRate / 10), 0.85f) << "limited, not silenced";
    EXPECT_NEAR(lim.peakIn(), 2.4f, 0.01f);
    // A second after the loud part the gain is back: the quiet tail comes out as it went in.
    const size_t late = static_cast<size_t>(1.2f * kRate) * 2;
    EXPECT_NEAR(peak(s, late), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(lim.gain(), 1.0f) << "fully released, not stalled just under 1";
    // 0.4 s loud, then about 0.8 s of release: the quiet tail after it is left alone.
    EXPECT_LT(lim.limitedFrames(), kRate * 3 / 2) << "only the loud part and its release are limited";
  }
}

TEST(Limiter, BrokenSamplesAndArgumentsAreHarmless) {
  Limiter lim(0.89f, 0.12f, kRate);
  std::vector<float> s{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.5f, -0.5f};
  lim.process(s.data(), 2, 2);
  EXPECT_EQ(s[0], 0.0f);
  EXPECT_EQ(s[1], 0.0f);
  EXPECT_FLOAT_EQ(s[2], 0.5f);
  EXPECT_FLOAT_EQ(lim.gain(), 1.0f);
  lim.process(nullptr, 10, 2);
  lim.process(s.data(), -1, 2);
  lim.process(s.data(), 2, 0);
  // A ceiling out of range is brought into 0.01..1.
  EXPECT_FLOAT_EQ(Limiter(3.0f).ceiling(), 1.0f);
  EXPECT_FLOAT_EQ(Limiter(std::numeric_limits<float>::quiet_NaN()).ceiling(), 1.0f);
  EXPECT_FLOAT_EQ(Limiter(0.0f).ceiling(), 0.01f);
}
