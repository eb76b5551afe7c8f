// A sound asset (OGG or WAV). It knows its file and its length (read from the file headers, so
// it is known without a sound device); each device decodes it on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  /// Loads a clip from a file path: its length comes from the file's headers; the sound device
  /// decodes it when it first plays. nullptr (and an error in the log) when the file is missing.
  static AssetRef<AudioClip> load(const std::string& path);
  /// A clip without a file, of a known length (generated sounds, tests). It never sounds.
  static AssetRef<AudioClip> make(std::string name, float lengthSeconds);

  /// Seconds; 0 when unknown.
  float length() const { return length_; }
  const std::string& path() const { return path_; }

  /// The decoded data for `device` (decoding on first use); nullptr when it cannot be decoded,
  /// which is reported once per clip and device.
  std::shared_ptr<DeviceSound> soundFor(AudioDevice& device);

 private:
  std::string path_;
  float length_ = 0;
  std::uint64_t decodedFor_ = 0;  // serial of the device that `sound_` belongs to
  std::shared_ptr<DeviceSound> sound_;
};

}  // namespace engine
