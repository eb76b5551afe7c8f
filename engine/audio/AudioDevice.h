// The sound device the audio module plays through: decodes files into sounds and plays them on
// voices. The SDL one lives in engine/platform/sdl; tests may give the headless platform a
// fake. Without a device the game goes on muted and audio sources still keep their state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Decoded sound data owned by the device that made it.
class DeviceSound {
 public:
  virtual ~DeviceSound() = default;
};

/// One playing sound. 0 is never a voice; ids are not reused, so a finished voice stays finished.
using VoiceId = std::int64_t;

class AudioDevice {
 public:
  AudioDevice();
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Opens the output. False when there is no sound output (the caller goes on muted).
  virtual bool open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  /// Decodes a sound file (OGG, WAV). nullptr when it cannot be read; `lengthSeconds` gets its
  /// duration (0 when unknown).
  virtual std::shared_ptr<DeviceSound> loadSound(const std::string& path, float& lengthSeconds) = 0;

  /// Starts a sound at a volume (0..1, before the master volume). Returns 0 when it cannot play.
  virtual VoiceId play(const std::shared_ptr<DeviceSound>& sound, float volume, bool loop) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void pause(VoiceId voice) = 0;
  virtual void resume(VoiceId voice) = 0;
  /// Still sounding, or paused: false once it has ended or was stopped.
  virtual bool isPlaying(VoiceId voice) const = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;

  /// Scales every voice (the listener volume), 0..1.
  virtual void setMasterVolume(float volume) = 0;
  /// Pauses every voice (the app went to the background); resumeAll leaves alone the voices
  /// that were paused one by one.
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;

  /// Unique per device object, so decoded data cached under it never matches a later device.
  std::uint64_t serial() const { return serial_; }

 private:
  std::uint64_t serial_;
};

}  // namespace engine
