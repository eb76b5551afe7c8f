// The sound device's mix, as its callback runs it: voices summed at their volume times the
// master volume, loops starting over, ends marked, pauses keeping their place, and the sum
// held under the limiter's ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/platform/sdl/SdlAudioDevice.h"

using engine::SdlAudioDevice;

namespace {

struct MixFixture {
  std::unique_ptr<SdlAudioDevice::Mix> mix = std::make_unique<SdlAudioDevice::Mix>();
  std::vector<std::vector<float>> sounds;
  MixFixture() {
    mix->rate = 44100;
    mix->channels = 2;
    mix->used = 4;
    mix->limiter = engine::Limiter(SdlAudioDevice::kMixCeiling, 0.12f, 44100);
  }
  /// Starts slot `i` on stereo frames holding `values` (the same on both sides).
  SdlAudioDevice::Slot& start(int i, std::vector<float> values, float volume, bool loop) {
    std::vector<float> frames;
    for (float v : values) frames.insert(frames.end(), {v, v});
    sounds.push_back(std::move(frames));
    auto& slot = mix->slots[static_cast<size_t>(i)];
    slot = SdlAudioDevice::Slot{sounds.back().data(), static_cast<std::uint32_t>(values.size()), 0, volume, loop, true, false};
    return slot;
  }
  /// The left side of the next `frames` frames.
  std::vector<float> run(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
    engine::mixInto(*mix, out.data(), frames);
    std::vector<float> left;
    for (int f = 0; f < frames; ++f) {
      EXPECT_EQ(out[static_cast<size_t>(f) * 2], out[static_cast<size_t>(f) * 2 + 1]);
      left.push_back(out[static_cast<size_t>(f) * 2]);
    }
    return left;
  }
};

void expectFrames(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << "frame " << i;
}

}  // namespace

TEST(SoundMix, LoopsStartOverAndOneShotsEnd) {
  MixFixture m;
  auto& loop = m.start(0, {0.1f, 0.2f, 0.3f}, 1, true);
  auto& once = m.start(2, {0.05f, 0.05f}, 1, false);
  expectFrames(m.run(7), {0.15f, 0.25f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f});
  EXPECT_TRUE(loop.sounding);
  EXPECT_FALSE(once.sounding);  // ended: the device reads it as no longer playing
  expectFrames(m.run(2), {0.2f, 0.3f});
}

TEST(SoundMix, VolumesPausesAndTheLimiter) {
  MixFixture m;
  auto& a = m.start(0, {0.4f, 0.4f, 0.4f, 0.4f}, 0.5f, true);
  auto& b = m.start(1, {0.1f, 0.2f, 0.3f, 0.4f}, 1, false);
  m.mix->master = 0.5f;
  expectFrames(m.run(1), {0.4f * 0.5f * 0.5f + 0.1f * 0.5f});
  // Paused one by one: silent, and it goes on where it stopped.
  b.paused = true;
  expectFrames(m.run(1), {0.1f});
  b.paused = false;
  // Everything paused: silence, and nothing moves on.
  m.mix->allPaused = true;
  expectFrames(m.run(2), {0, 0});
  m.mix->allPaused = false;
  expectFrames(m.run(1), {0.1f + 0.2f * 0.5f});
  // Loud voices together: the sum passes full scale, the output never passes the ceiling.
  m.mix->master = 1;
  a.volume = 1;
  m.start(2, std::vector<float>(4410, 0.8f), 1, true);
  m.start(3, std::vector<float>(4410, 0.8f), 1, true);
  const auto loud = m.run(4410);
  float peak = 0;
  for (float v : loud) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, SdlAudioDevice::kMixCeiling);
  EXPECT_GT(peak, 0.85f);
  EXPECT_GT(m.mix->limiter.peakIn(), 1.9f);  // 0.4 + 0.8 + 0.8 went in
}

TEST(SoundMix, ABrokenSampleOrVolumeIsSilenceNotNoise) {
  MixFixture m;
  m.start(0, {std::nanf(""), 0.5f}, 1, true);
  const auto out = m.run(2);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_NEAR(out[1], 0.5f, 1e-6f);
}
