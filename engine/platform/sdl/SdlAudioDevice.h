// The sound device on SDL's audio output: each file is decoded once, at load, into float
// samples in the output's rate and channels (SdlSoundDecoder), and the voices are summed in
// SDL's audio callback, then held under full scale by the limiter.
//
// The callback runs on SDL's audio thread and shares one block of fixed voice slots with the
// game's thread, which touches it only under SDL's device lock (a few assignments at a time).
// The callback allocates and frees nothing: the decoded samples a slot reads are kept alive by
// the game's side of that slot until the slot is cleared under the lock. A voice id maps to the
// slot it was started on until that slot is given to another sound, so a finished voice never
// reads as playing again.
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Limiter.h"

namespace engine {

class SdlSound;

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;

  /// Starts SDL's audio subsystem and opens an output (float stereo, 44.1 kHz unless the
  /// output has a rate of its own). False, with a warning in the log, when there is none.
  bool open() override;
  /// open() without the log: what it would have said goes to `warnings` (for an open on
  /// another thread, whose lines the main thread logs).
  bool open(std::vector<std::string>& warnings);
  void close() override;
  bool isOpen() const override { return device_ != 0; }

  std::shared_ptr<DeviceSound> loadSound(const std::string& path, float& lengthSeconds) override;
  VoiceId play(const std::shared_ptr<DeviceSound>& sound, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  void pause(VoiceId voice) override;
  void resume(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  void setVolume(VoiceId voice, float volume) override;
  void setMasterVolume(float volume) override;
  void pauseAll() override;
  void resumeAll() override;

  /// Volume (0..1) of the voice's slot, -1 when the voice is gone (tests).
  float channelVolume(VoiceId voice) const;
  /// The master volume, 0..1 (0 while closed).
  float masterVolume() const;
  /// Slots in use: 32 at first, doubled while every one is busy (up to kMaxChannels).
  int channelCount() const { return static_cast<int>(channels_.size()); }
  static constexpr int kMaxChannels = 256;
  /// The output's rate and channel count once open (what every sound is decoded to).
  int rate() const { return mix_ ? mix_->rate : 0; }
  int outputChannels() const { return mix_ ? mix_->channels : 0; }
  /// The highest magnitude out of the limiter: every sample stays within it (about -1 dBFS).
  static constexpr float kMixCeiling = 0.89f;
  /// The limiter on the summed output (nullptr while closed).
  const Limiter* limiter() const { return mix_ ? &mix_->limiter : nullptr; }

  /// One slot as the callback sees it.
  struct Slot {
    const float* samples = nullptr;  // frames * the output's channels, interleaved
    std::uint32_t frames = 0;
    std::uint32_t position = 0;  // next frame to play
    float volume = 0;
    bool loop = false;
    bool sounding = false;  // started and not yet ended or stopped (paused counts)
    bool paused = false;    // paused one by one (pauseAll must not resume it)
  };
  /// What the callback reads and writes: only under SDL's device lock outside it.
  struct Mix {
    std::array<Slot, kMaxChannels> slots;
    int used = 0;
    int rate = 0;
    int channels = 0;
    float master = 1;
    bool allPaused = false;
    Limiter limiter;
  };

 private:
  /// The game's side of a slot: the voice on it and the samples it reads.
  struct Channel {
    VoiceId voice = 0;
    std::shared_ptr<const SdlSound> sound;
  };
  int channelOf(VoiceId voice) const;
  int freeChannel();

  std::uint32_t device_ = 0;  // SDL's audio device id, 0 while closed
  std::unique_ptr<Mix> mix_;
  std::vector<Channel> channels_;
  VoiceId nextVoice_ = 1;
  std::vector<std::weak_ptr<DeviceSound>> sounds_;  // their samples are freed when the device closes
};

/// The callback's work: `frames` frames of the sum of the voices of `mix` into `out` (which it
/// overwrites), through the limiter. Voices that end are marked so; loops start over.
void mixInto(SdlAudioDevice::Mix& mix, float* out, int frames);

/// Opens the SDL audio device; nullptr (and a warning, once per run) when it cannot.
std::shared_ptr<AudioDevice> createSdlAudioDevice();

/// An opened device (nullptr when there is none) and the lines its opening has to log.
struct AudioOpening {
  std::shared_ptr<AudioDevice> device;
  std::vector<std::string> warnings;
};
/// Opens the SDL audio device beside the caller, on a thread of its own: a sound server that
/// is slow to answer (or never does) holds up no window. Call it after SDL's video and events
/// have started on the main thread. Where there are no threads (a web page) it opens at once.
std::future<AudioOpening> openSdlAudioDeviceBeside();
/// Logs the opening's lines and hands its device over (nullptr: "goes on without sound" once).
std::shared_ptr<AudioDevice> takeAudioDevice(AudioOpening opening);

}  // namespace engine
