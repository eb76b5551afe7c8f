// Audio sources and the listener: state kept without a device, overlap of one-shots, pause
// keeping the position, the listener volume scaling every voice, the background pause.
#include <gtest/gtest.h>

#include "FakeAudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "support/TestWorld.h"

using namespace engine;
using testkit::FakeAudioDevice;
using testkit::TestWorld;

namespace {

// A world with one "Speaker" object whose AudioSource is set up before it starts. With playOnAwake
// left on, as in all the tests here, the source is already playing when the constructor returns.
struct Scene {
  TestWorld tw;
  Ref<AudioSource> source;
  std::shared_ptr<FakeAudioDevice> device;

  explicit Scene(bool withDevice, AssetRef<AudioClip> clip = AudioClip::make("one second", 1.0f), bool loop = false,
                 bool playOnAwake = true) {
    // The device has to be in place before the object is built, or the first play would have
    // nothing to reach. Without one, device stays null and the source runs on its own clock.
    if (withDevice) {
      device = std::make_shared<FakeAudioDevice>();
      tw.platform().setAudioDevice(device);
    }
    tw.build([&](World& w) {
      auto& s = w.createObject("Speaker").addComponent<AudioSource>();
      s.clip = clip;
      s.loop = loop;
      s.playOnAwake = playOnAwake;
      source = s;
    });
  }
};

}  // namespace

TEST(AudioSource, WithoutADeviceANonLoopingClipPlaysForItsLengthInRealTime) {
  Scene s(false);
  EXPECT_TRUE(s.source->isPlaying());  // played when its object started
  s.tw.world().time().timeScale = 0;     // game pause does not hold sound
  s.tw.run(0.5f);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_NEAR(s.source->time(), 0.5f, 0.02f);
  // 0.5 s and 0.55 s add up to 1.05 s, just past the one-second clip. Once ended, the position
  // goes back to 0 instead of staying at the length.
  s.tw.run(0.55f);
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_EQ(s.source->time(), 0.0f);
}

TEST(AudioSource, PauseKeepsThePositionAndUnPauseGoesOnFromThere) {
  Scene s(true, AudioClip::load(std::string(CARWASH_SOURCE_DIR) + "/assets/audio/click.ogg"));
  ASSERT_EQ(s.device->voices.size(), 1u);
  // The fake device reports 2 s for whatever file it loads, and that replaces the length read from
  // the file. The timings below rest on it.
  EXPECT_FLOAT_EQ(s.source->playingClip()->length(), 2.0f);  // the device's measure wins
  s.tw.run(0.4f);
  s.source->pause();
  // The id is kept to show that unPause() resumes this same voice instead of starting a new one.
  VoiceId v = s.device->voices.begin()->first;
  EXPECT_TRUE(s.device->voices[v].paused);
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_TRUE(s.source->isPaused());
  s.tw.run(5.0f);  // far past the clip's length: a paused clip does not end
  EXPECT_TRUE(s.source->isPaused());
  EXPECT_NEAR(s.source->time(), 0.4f, 0.02f);
  s.source->unPause();
  EXPECT_FALSE(s.device->voices[v].paused);
  EXPECT_TRUE(s.source->isPlaying());
  s.tw.run(0.3f);
  EXPECT_NEAR(s.source->time(), 0.7f, 0.02f);
  // The position goes 0.4, 0.7, then 1.9 s, still inside the 2 s clip. The last 0.15 s brings it
  // to 2.05 s and ends it.
  s.tw.run(1.2f);
  EXPECT_TRUE(s.source->isPlaying());
  s.tw.run(0.15f);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, LoopingClipWrapsAndUnknownLengthPlaysUntilStopped) {
  {
    Scene s(false, AudioClip::make("loop", 1.0f), true);
    s.tw.run(2.5f);
    EXPECT_TRUE(s.source->isPlaying());
    // 2.5 s into a one-second loop is two full rounds and 0.5 s of the third.
    EXPECT_NEAR(s.source->time(), 0.5f, 0.02f);
  }
  {
    // A length of 0 means unknown, not already over: without a device to report the end, the
    // source plays until stop().
    Scene s(false, AudioClip::make("unknown", 0.0f), false);
    s.tw.run(10.0f);
    EXPECT_TRUE(s.source->isPlaying());
    s.source->stop();
    EXPECT_FALSE(s.source->isPlaying());
  }
}

TEST(AudioSource, OneShotsOverlapEachOtherAndTheClip) {
  Scene s(true, AudioClip::make("silent", 1.0f));
  s.source->volume = 0.5f;
  auto pop = AudioClip::load(std::string(CARWASH_SOURCE_DIR) + "/assets/audio/pop.ogg");
  ASSERT_TRUE(pop);
  s.source->playOneShot(pop, 0.5f);
  s.tw.step();
  s.source->playOneShot(pop);
  EXPECT_EQ(s.source->oneShotCount(), 2);
  ASSERT_EQ(s.device->voices.size(), 2u);  // the made clip has no data: it never reaches the device
  auto first = s.device->voices.begin();
  auto second = std::next(first);
  // A voice gets the source's volume times the one-shot's own scale: 0.5 * 0.5 = 0.25 here, and
  // 0.5 * 1 for the second. The map is sorted by id, so the earlier one-shot comes first.
  EXPECT_FLOAT_EQ(first->second.volume, 0.25f);
  EXPECT_FLOAT_EQ(second->second.volume, 0.5f);
  // A one-shot does not make the clip play, nor does a play() cut the one-shots.
  s.source->play();
  EXPECT_EQ(s.device->voices.size(), 2u);
  // The device ends one voice: only that one-shot is gone.
  s.device->finish(first->first);
  // The source learns of the ended voice during this step. The iterator first is no longer valid,
  // as finish() erased its entry.
  s.tw.step();
  EXPECT_EQ(s.source->oneShotCount(), 1);
  // Unlike play(), stop() silences the one-shots as well.
  s.source->stop();
  EXPECT_EQ(s.source->oneShotCount(), 0);
  EXPECT_TRUE(s.device->voices.empty());
}

TEST(AudioSource, ClipSwapTakesEffectAtTheNextPlay) {
  auto a = AudioClip::load(std::string(CARWASH_SOURCE_DIR) + "/assets/audio/click.ogg");
  auto b = AudioClip::load(std::string(CARWASH_SOURCE_DIR) + "/assets/audio/chime.ogg");
  ASSERT_TRUE(a && b);
  Scene s(true, a, true);
  ASSERT_EQ(s.device->voices.size(), 1u);
  s.source->clip = b;
  s.tw.step();
  // Assigning clip changes what the next play() uses; the looping voice keeps its old sound until
  // then.
  EXPECT_EQ(s.source->playingClip(), a);
  EXPECT_NE(s.device->voices.begin()->second.path.find("click"), std::string::npos);
  s.source->play();
  EXPECT_EQ(s.source->playingClip(), b);
  // Still one voice: play() stops the old clip's voice before the new one sounds.
  ASSERT_EQ(s.device->voices.size(), 1u);
  EXPECT_NE(s.device->voices.begin()->second.path.find("chime"), std::string::npos);
}

TEST(AudioSource, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
  Scene s(true, AudioClip::load(std::string(CARWASH_SOURCE_DIR) + "/assets/audio/click.ogg"));
  s.tw.expectLog("Can not play a disabled audio source");
  EXPECT_EQ(s.device->played, 1);
  s.source->setEnabled(false);
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_TRUE(s.device->voices.empty());
  s.source->play();  // a disabled source refuses, as the log says
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_TRUE(s.tw.log().contains("Can not play a disabled audio source"));
  s.source->object().setActive(false);
  s.source->setEnabled(true);
  EXPECT_EQ(s.device->played, 1);
  s.source->object().setActive(true);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_EQ(s.device->played, 2);
}

TEST(AudioSource, TheDeviceEndingAVoiceEndsTheSource) {
  Scene s(true, AudioClip::load(std::string(CARWASH_SOURCE_DIR) + "/assets/audio/click.ogg"));
  ASSERT_TRUE(s.source->isPlaying());
  s.device->finish(s.device->voices.begin()->first);
  // One frame is far short of the 2 s length, so it is the device's report that ends the source,
  // not its clock.
  s.tw.step();
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioListener, VolumeScalesEverySoundAndReachesALaterDevice) {
  Scene s(true, AudioClip::load(std::string(CARWASH_SOURCE_DIR) + "/assets/audio/music_loop.ogg"), true);
  World& w = s.tw.world();
  s.source->volume = 0.8f;
  s.tw.step();
  VoiceId v = s.device->voices.begin()->first;
  // heard() multiplies the voice's volume by the device's master volume, so 0.8 means the source's
  // volume arrived and the master is at 1.
  EXPECT_FLOAT_EQ(s.device->heard(v), 0.8f);
  AudioListener::setVolume(w, 0);
  EXPECT_EQ(AudioListener::volume(w), 0.0f);
  EXPECT_EQ(s.device->heard(v), 0.0f);
  EXPECT_TRUE(s.source->isPlaying());  // silenced, not stopped
  AudioListener::setVolume(w, 1);
  EXPECT_FLOAT_EQ(s.device->heard(v), 0.8f);
  AudioListener::setVolume(w, 7);  // clamped
  EXPECT_EQ(AudioListener::volume(w), 1.0f);

  // Set while muted, heard once a device turns up.
  AudioListener::setVolume(w, 0.25f);
  auto later = std::make_shared<FakeAudioDevice>();
  s.tw.platform().setAudioDevice(later);
  // The new device starts with a master volume of 1 and is handed the stored 0.25 during this
  // step.
  s.tw.step();
  EXPECT_FLOAT_EQ(later->master, 0.25f);
}

TEST(AudioListener, ADeviceThatComesLateSoundsTheLoopsAlreadyPlayingAndNothingElse) {
  // The window's sound device opens beside the first frames: the music that started muted
  // must be heard once it is there, a loop paused on its own waits paused, and a short sound
  // already under way stays silent.
  const std::string audio = std::string(CARWASH_SOURCE_DIR) + "/assets/audio/";
  TestWorld tw;
  Ref<AudioSource> praise, held;
  tw.build([&](World& w) {
    auto source = [&](const char* name, const char* file, bool loop, float volume) -> AudioSource& {
      auto& s = w.createObject(name).addComponent<AudioSource>();
      s.clip = AudioClip::load(audio + file);
      s.loop = loop;
      s.volume = volume;
      return s;
    };
    source("Music", "music_loop.ogg", true, 0.6f);
    held = source("Held", "brush_loop.ogg", true, 1.0f);
    praise = source("Praise", "praise_0.ogg", false, 1.0f);
  });
  held->pause();
  tw.run(0.05f);
  auto device = std::make_shared<FakeAudioDevice>();
  tw.platform().setAudioDevice(device);
  tw.step();
  std::map<std::string, FakeAudioDevice::Voice> byFile;
  for (auto& [id, v] : device->voices) byFile[v.path.substr(v.path.rfind('/') + 1)] = v;
  ASSERT_EQ(byFile.size(), 2u);
  EXPECT_TRUE(byFile["music_loop.ogg"].loop);
  EXPECT_FLOAT_EQ(byFile["music_loop.ogg"].volume, 0.6f);
  EXPECT_FALSE(byFile["music_loop.ogg"].paused);
  EXPECT_TRUE(byFile["brush_loop.ogg"].paused);
  EXPECT_TRUE(praise->isPlaying());  // its clock runs on, silently
  tw.step();
  EXPECT_EQ(device->played, 2);  // started once, not at every frame
}

TEST(AudioListener, PauseAllHoldsEveryClockAndLeavesOwnPausesAlone) {
  Scene s(true, AudioClip::make("one second", 1.0f));
  World& w = s.tw.world();
  s.tw.run(0.25f);
  AudioListener::pauseAll(w);
  EXPECT_TRUE(s.device->everythingPaused);
  // Twice the clip's length: if the source's clock ran on during the pause, the clip would be
  // over.
  s.tw.run(2.0f);
  EXPECT_TRUE(s.source->isPlaying());  // its own state is untouched
  EXPECT_NEAR(s.source->time(), 0.25f, 0.02f);
  AudioListener::resumeAll(w);
  EXPECT_FALSE(s.device->everythingPaused);
  // Goes on from 0.25 s to 1.05 s, so the clip ends now.
  s.tw.run(0.8f);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioTweens, VolumeFadeReachesItsEndAndDiesWithTheSource) {
  Scene s(false, AudioClip::make("loop", 1.0f), true);
  auto& tweens = s.tw.world().service<Tweens>();
  s.source->volume = 1;
  tweenVolume(tweens, *s.source, 0.0f, 0.5f).setEase(Ease::Linear);
  // Halfway through a linear fade from 1 to 0 over 0.5 s, the volume is 0.5. The next 0.3 s
  // overshoots the end, and the volume must stop at exactly 0.
  s.tw.run(0.25f);
  EXPECT_NEAR(s.source->volume, 0.5f, 0.05f);
  s.tw.run(0.3f);
  EXPECT_EQ(s.source->volume, 0.0f);
  tweenVolume(tweens, *s.source, 1.0f, 1.0f);
  EXPECT_EQ(tweens.count(TweenTarget::of(*s.source)), 1);
  // The one-second fade is still running here. Destroying its target has to remove it, or it would
  // go on writing to a source that is gone.
  s.tw.world().destroy(s.source->object());
  s.tw.step(2);
  EXPECT_EQ(tweens.count(), 0);
}
