// Clip lengths from file headers, missing files, and the SDL audio device under the dummy
// audio driver (it opens and plays, or the game degrades to muted with one warning).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipProbe.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

void put16(std::ofstream& f, std::uint16_t v) { f.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void put32(std::ofstream& f, std::uint32_t v) {
  put16(f, static_cast<std::uint16_t>(v & 0xffff));
  put16(f, static_cast<std::uint16_t>(v >> 16));
}

/// A mono 16-bit PCM WAV of `frames` samples at `rate`, with an extra chunk before the data.
std::string writeWav(const std::string& name, std::uint32_t rate, std::uint32_t frames) {
  std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream f(path, std::ios::binary);
  std::uint32_t data = frames * 2;
  f.write("RIFF", 4);
  put32(f, 4 + 8 + 16 + 8 + 4 + 8 + data);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);
  put16(f, 1);
  put32(f, rate);
  put32(f, rate * 2);
  put16(f, 2);
  put16(f, 16);
  f.write("LIST", 4);  // chunks a reader must skip
  put32(f, 4);
  f.write("INFO", 4);
  f.write("data", 4);
  put32(f, data);
  for (std::uint32_t i = 0; i < frames; ++i) put16(f, static_cast<std::uint16_t>((i % 100) * 300));
  return path;
}

}  // namespace

TEST(AudioClip, LengthsComeFromTheFileHeaders) {
  std::string wav = writeWav("carwash_half_second.wav", 22050, 11025);
  EXPECT_NEAR(probeClipLength(wav), 0.5f, 1e-4f);
  for (const char* name : {"click.ogg", "music_loop.ogg", "water_loop.ogg"}) {
    float len = probeClipLength(std::string(CARWASH_SOURCE_DIR) + "/assets/audio/" + name);
    EXPECT_GT(len, 0.01f) << name;
    EXPECT_LT(len, 600.0f) << name;
  }
  // Not a sound at all: unknown.
  std::string junk = (std::filesystem::temp_directory_path() / "carwash_not_audio.ogg").string();
  std::ofstream(junk) << "OggS but nothing else";
  EXPECT_EQ(probeClipLength(junk), 0.0f);
  std::remove(wav.c_str());
  std::remove(junk.c_str());
}

TEST(AudioClip, AMissingFileIsAnErrorAndNoClip) {
  MemoryLog log;
  EXPECT_EQ(AudioClip::load("/nonexistent/honk.ogg"), nullptr);
  EXPECT_TRUE(log.contains("Audio clip '/nonexistent/honk.ogg' not found"));
}

TEST(SdlAudioDevice, OpensOnTheDummyDriverOrDegradesToMuted) {
  MemoryLog log;
  std::shared_ptr<AudioDevice> device = createSdlAudioDevice();
  if (!device) {
    // No output at all: the factory said so once and the game goes on muted.
    EXPECT_TRUE(log.contains("The game goes on without sound"));
    testkit::TestWorld tw;
    AudioListener::setVolume(tw.world(), 0.5f);
    EXPECT_EQ(AudioListener::volume(tw.world()), 0.5f);
    GTEST_SKIP() << "no SDL audio output here";
  }
  auto& sdl = static_cast<SdlAudioDevice&>(*device);
  ASSERT_TRUE(sdl.isOpen());

  std::string wav = writeWav("carwash_sdl_half.wav", 22050, 11025);
  float len = 0;
  auto sound = sdl.loadSound(wav, len);
  ASSERT_TRUE(sound);
  EXPECT_NEAR(len, 0.5f, 0.01f);  // measured after resampling to the output format
  float oggLen = 0;
  std::string ogg = std::string(CARWASH_SOURCE_DIR) + "/assets/audio/chime.ogg";
  ASSERT_TRUE(sdl.loadSound(ogg, oggLen));
  EXPECT_NEAR(oggLen, probeClipLength(ogg), 0.01f);
  EXPECT_FALSE(sdl.loadSound("/nonexistent/x.wav", len));

  VoiceId a = sdl.play(sound, 0.5f, true);
  VoiceId b = sdl.play(sound, 1.0f, false);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(sdl.isPlaying(a));
  EXPECT_TRUE(sdl.isPlaying(b));
  EXPECT_EQ(sdl.channelVolume(a), 0.5f);
  sdl.pause(a);
  EXPECT_TRUE(sdl.isPlaying(a));  // paused is not ended
  sdl.pauseAll();
  sdl.resumeAll();
  sdl.resume(a);
  sdl.stop(a);
  EXPECT_FALSE(sdl.isPlaying(a));
  EXPECT_EQ(sdl.channelVolume(a), -1);

  // Through a world: the listener volume is the device's master volume.
  {
    testkit::TestWorld tw;
    tw.platform().setAudioDevice(device);
    AudioListener::setVolume(tw.world(), 0);
    EXPECT_EQ(sdl.masterVolume(), 0);
    AudioListener::setVolume(tw.world(), 1);
    EXPECT_EQ(sdl.masterVolume(), 1.0f);
    Ref<AudioSource> src;
    tw.build([&](World& w) {
      auto& s = w.createObject("Speaker").addComponent<AudioSource>();
      s.clip = AudioClip::load(wav);
      src = s;
    });
    EXPECT_NEAR(src->clip->length(), 0.5f, 0.01f);
    EXPECT_TRUE(src->isPlaying());
    tw.run(0.7f);
    EXPECT_FALSE(src->isPlaying());
  }
  // Many overlapping voices grow the channel list instead of cutting sounds off.
  for (int i = 0; i < 40; ++i) EXPECT_NE(sdl.play(sound, 0.1f, true), 0);
  EXPECT_GE(sdl.channelCount(), 41);
  device->close();
  EXPECT_FALSE(sdl.isOpen());
  EXPECT_EQ(sdl.play(sound, 1, false), 0);
  std::remove(wav.c_str());
}

TEST(SdlAudioDevice, ADamagedSoundWarnsAndPlaysSilent) {
  std::shared_ptr<AudioDevice> device;
  {
    MemoryLog quiet;  // where there is no output the factory says so; this test is not about that
    device = createSdlAudioDevice();
  }
  if (!device) GTEST_SKIP() << "no SDL audio output here";
  // The chime with its last pages gone, as a broken copy or a full disk leaves it.
  std::ifstream in(std::string(CARWASH_SOURCE_DIR) + "/assets/audio/chime.ogg", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string cut = (std::filesystem::temp_directory_path() / "carwash_cut_chime.ogg").string();
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
  {
    testkit::TestWorld tw;
    tw.platform().setAudioDevice(device);
    tw.expectLog("Sound '" + cut + "' could not be decoded (the Ogg stream is cut short)");
    tw.expectLog("Audio clip '" + cut + "' could not be decoded; it plays silent");
    Ref<AudioSource> src;
    tw.build([&](World& w) {
      auto& s = w.createObject("Speaker").addComponent<AudioSource>();
      s.clip = AudioClip::load(cut);
      src = s;
    });
    tw.run(0.2f);
    src->play();  // a second start asks the device no more
    tw.run(0.1f);
  }
  device->close();
  std::remove(cut.c_str());
}
