/*
 * Takes the first non-empty candidate; a preference folder "/data" or "/data/" gives
 * "/data/photos", an empty one the relative "photos".
 */
#include "engine/platform/Platform.h"

namespace engine {

std::string Platform::picturesFolder() const {
  if (!picturesFolder_.empty()) return picturesFolder_;
  std::string system = systemPicturesFolder();
  if (!system.empty()) return system;
  std::string prefs = preferenceFolder();
  if (prefs.empty()) return "photos";
  if (prefs.back() != '/') prefs += '/';
  return prefs + "photos";
}

}  // namespace engine
