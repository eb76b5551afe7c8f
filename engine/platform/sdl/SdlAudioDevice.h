// The sound device on SDL_mixer: decodes OGG and WAV into chunks and plays them on mixer
// channels. A voice id maps to the channel it was started on until that channel is given to
// another sound, so a finished voice never reads as playing again.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Limiter.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;

  /// Starts SDL's audio subsystem and opens the mixer (44.1 kHz stereo). False, with a warning
  /// in the log, when there is no output device.
  bool open() override;
  /// open() without the log: what it would have said goes to `warnings` (for an open on
  /// another thread, whose lines the main thread logs).
  bool open(std::vector<std::string>& warnings);
  void close() override;
  bool isOpen() const override { return open_; }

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

  /// Mixer volume (0..128) of the voice's channel, -1 when the voice is gone (tests).
  int channelVolume(VoiceId voice) const;
  /// Mixer master volume, 0..128.
  int masterVolume() const;
  int channelCount() const { return static_cast<int>(channels_.size()); }
  /// The highest magnitude out of the limiter: every sample stays within it (about -1 dBFS).
  static constexpr float kMixCeiling = 0.89f;
  /// The limiter on the summed output (nullptr while closed or when the mixer is not in float).
  const Limiter* limiter() const { return limited_ ? &limited_->limiter : nullptr; }

  struct LimitedOutput {
    Limiter limiter;
    int channels;
  };

 private:
  struct Channel {
    VoiceId voice = 0;
    bool paused = false;  // paused one by one (pauseAll must not resume it)
  };
  int channelOf(VoiceId voice) const;

  bool open_ = false;
  bool allPaused_ = false;
  std::vector<Channel> channels_;
  VoiceId nextVoice_ = 1;
  std::vector<std::weak_ptr<DeviceSound>> sounds_;  // freed before the mixer closes
  std::unique_ptr<LimitedOutput> limited_;           // runs on the audio thread, inside the mixer
};

/// Opens the SDL_mixer device; nullptr (and a warning, once per run) when it cannot.
std::shared_ptr<AudioDevice> createSdlAudioDevice();

/// An opened device (nullptr when there is none) and the lines its opening has to log.
struct AudioOpening {
  std::shared_ptr<AudioDevice> device;
  std::vector<std::string> warnings;
};
/// Opens the SDL_mixer device beside the caller, on a thread of its own: a sound server that
/// is slow to answer (or never does) holds up no window. Call it after SDL's video and events
/// have started on the main thread. Where there are no threads (a web page) it opens at once.
std::future<AudioOpening> openSdlAudioDeviceBeside();
/// Logs the opening's lines and hands its device over (nullptr: "goes on without sound" once).
std::shared_ptr<AudioDevice> takeAudioDevice(AudioOpening opening);

}  // namespace engine
