// A sound emitter on an object: plays its clip (once or looping), one-shots that overlap it,
// stops, pauses and resumes.
//
// The source keeps its own state and clock, so isPlaying() and time() mean the same with or
// without a sound device: a non-looping clip stops after its length in real time (the device
// ending the sound first also ends it). A clip of unknown length (0) plays until stop(). The
// listener's pauseAll() holds every clock.
//
// Clip swap: assigning `clip` changes what the next play() plays; the sound already playing
// goes on. isPlaying() is about play() only, not one-shots, and is false while paused.
// Disabling the source (or its object) stops it; enabling it plays the clip when playOnAwake
// is set.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Registration.h"

namespace engine {

class AudioListener;

class AudioSource : public Behaviour {
 public:
  AssetRef<AudioClip> clip;
  /// 0..1, scaled by the listener volume. Changes apply within the frame's audio update.
  float volume = 1;
  bool loop = false;
  /// Play the clip each time the source becomes enabled and active.
  bool playOnAwake = true;

  static void reflect(Fields<AudioSource>& f) {
    f.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
  }

  /// Plays `clip` from its start (restarting it if it plays). Needs an enabled, active source.
  void play();
  /// Plays a clip once over whatever this source plays, at volume x volumeScale.
  void playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
  /// Stops the clip and every one-shot; time() goes back to 0.
  void stop();
  /// Holds the clip (and one-shots) where they are; unPause() goes on from there.
  void pause();
  void unPause();

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  /// Seconds into the playing clip (wraps when looping).
  float time() const { return position_; }
  /// The clip that play() started (may differ from `clip` after a swap).
  const AssetRef<AudioClip>& playingClip() const { return playingClip_; }
  /// One-shots still sounding.
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioListener;
  struct Voice {
    AssetRef<AudioClip> clip;
    VoiceId id = 0;
    float position = 0;
    float scale = 1;
  };
  /// Starts a voice on the device (0 when there is none or the clip cannot sound).
  VoiceId startVoice(const AssetRef<AudioClip>& c, float vol, bool looping);
  /// Advances the clocks by real seconds; ends what has finished.
  void advance(float dt);
  /// A sound device has come (it opens beside the first frames): a loop that has been
  /// playing silently starts sounding. Sounds that end by themselves are left to their clocks.
  void deviceArrived();
  void pushVolume();

  AudioListener* listener_ = nullptr;
  Registration listed_;  // in the listener's list; ends with the source whatever removed it
  AssetRef<AudioClip> playingClip_;
  bool playing_ = false;
  bool paused_ = false;
  float position_ = 0;
  VoiceId voice_ = 0;
  std::vector<Voice> oneShots_;
  float sentVolume_ = -1;
};

}  // namespace engine
