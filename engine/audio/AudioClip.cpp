/*
 * Gives a clip its length at creation, from the file headers or the caller, and its decoded sound
 * only when a device asks through soundFor. One decoded sound is kept at a time, matched by device
 * serial, and a device that reports a positive length replaces the probed one.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

#include "engine/audio/ClipProbe.h"
#include "engine/core/Log.h"

namespace engine {

AssetRef<AudioClip> AudioClip::load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::error("Audio clip '" + path + "' not found");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = path;
  clip->path_ = path;
  clip->length_ = probeClipLength(path);
  return clip;
}

AssetRef<AudioClip> AudioClip::make(std::string name, float lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length_ = lengthSeconds > 0 ? lengthSeconds : 0;
  return clip;
}

std::shared_ptr<DeviceSound> AudioClip::soundFor(AudioDevice& device) {
  if (decodedFor_ == device.serial()) return sound_;
  // Set before decoding, so a failure is remembered as well and is neither retried nor logged
  // again for this device.
  decodedFor_ = device.serial();
  sound_.reset();
  if (path_.empty()) return nullptr;  // a made clip has nothing to decode
  float len = 0;
  sound_ = device.loadSound(path_, len);
  if (!sound_)
    Log::warning("Audio clip '" + path_ + "' could not be decoded; it plays silent");
  else if (len > 0)
    length_ = len;
  return sound_;
}

}  // namespace engine
