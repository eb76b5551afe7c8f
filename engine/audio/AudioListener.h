// The listener of a world: the global volume that scales every sound (0 silences the game, 1
// restores it), the pause of all sound while the app is in the background, and the clock that
// tells audio sources when their clips end. A Service: world.service<AudioListener>().
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class AudioDevice;
class AudioSource;

class AudioListener : public Service {
 public:
  explicit AudioListener(World& world);
  ~AudioListener() override;

  /// Global listener volume, clamped to 0..1.
  static void setVolume(World& world, float volume);
  static float volume(World& world);
  /// Pauses every sound of the world (sources keep their own play/pause state) / resumes it.
  static void pauseAll(World& world);
  static void resumeAll(World& world);
  static bool allPaused(World& world);

  /// The platform's sound device, or nullptr (muted).
  AudioDevice* device() const;
  float volume() const { return volume_; }
  bool allPaused() const { return paused_; }

 private:
  friend class AudioSource;
  /// Lists a source for the volume pushes and clocks until the returned Registration ends.
  [[nodiscard]] Registration add(AudioSource& s);
  void remove(AudioSource& s);
  /// Pushes the listener state to a device seen for the first time.
  void syncDevice();
  void update(float realDt);

  World& world_;
  Registration hook_;
  float volume_ = 1;
  bool paused_ = false;
  std::uint64_t syncedSerial_ = 0;
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
