// A sound device that plays nothing and records what it was asked to do.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace testkit {

class FakeAudioDevice : public engine::AudioDevice {
 public:
  struct Sound : engine::DeviceSound {
    std::string path;
  };
  struct Voice {
    std::string path;
    float volume = 1;
    bool loop = false;
    bool paused = false;
  };

  /// Length reported for every decoded file.
  float decodedLength = 2.0f;
  float master = 1;
  bool everythingPaused = false;
  std::map<engine::VoiceId, Voice> voices;  // sounding or paused
  int played = 0;

  bool open() override { return open_ = true; }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  std::shared_ptr<engine::DeviceSound> loadSound(const std::string& path, float& len) override {
    auto s = std::make_shared<Sound>();
    s->path = path;
    len = decodedLength;
    return s;
  }
  engine::VoiceId play(const std::shared_ptr<engine::DeviceSound>& sound, float volume, bool loop) override {
    engine::VoiceId id = next_++;
    voices[id] = {static_cast<Sound&>(*sound).path, volume, loop, false};
    ++played;
    return id;
  }
  void stop(engine::VoiceId v) override { voices.erase(v); }
  void pause(engine::VoiceId v) override {
    if (voices.count(v)) voices[v].paused = true;
  }
  void resume(engine::VoiceId v) override {
    if (voices.count(v)) voices[v].paused = false;
  }
  bool isPlaying(engine::VoiceId v) const override { return voices.count(v) > 0; }
  void setVolume(engine::VoiceId v, float volume) override {
    if (voices.count(v)) voices[v].volume = volume;
  }
  void setMasterVolume(float v) override { master = v; }
  void pauseAll() override { everythingPaused = true; }
  void resumeAll() override { everythingPaused = false; }

  /// The sound ends on the device's side (as a real mixer ends a clip).
  void finish(engine::VoiceId v) { voices.erase(v); }
  /// What a listener would hear from a voice: its volume times the master volume.
  float heard(engine::VoiceId v) const {
    auto it = voices.find(v);
    return it == voices.end() || it->second.paused || everythingPaused ? 0.0f : it->second.volume * master;
  }

 private:
  bool open_ = true;
  engine::VoiceId next_ = 1;
};

}  // namespace testkit
