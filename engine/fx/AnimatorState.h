// What an Animator plays: named states, each a set of tracks of keyframes over time.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class AnimProperty { LocalPosition, LocalRotation, LocalScale, SpriteColor, SpriteFrame };

/// Keyframes of one property of one object. Keys are (times[i], value i), times ascending in
/// seconds; values between keys are linear, before the first key the first value holds and
/// after the last the last. A sprite frame switches at its key (no blending).
struct AnimTrack {
  AnimProperty property = AnimProperty::LocalPosition;
  /// The animated object: "" is the animator's own object, else a descendant by name path
  /// ("Wheel" or "Body/Wheel").
  std::string path;
  std::vector<float> times;
  std::vector<Vec3> vectors;                 ///< LocalPosition, LocalScale
  std::vector<float> floats;                 ///< LocalRotation (degrees about z)
  std::vector<Color> colors;                 ///< SpriteColor
  std::vector<AssetRef<Sprite>> sprites;     ///< SpriteFrame
  /// Time of the last key (0 for none).
  float lastTime() const { return times.empty() ? 0 : times.back(); }
};

struct AnimatorState {
  std::string name;
  bool loop = false;
  /// Seconds; 0 means the time of the state's last key.
  float length = 0;
  std::vector<AnimTrack> tracks;
  float duration() const {
    if (length > 0) return length;
    float d = 0;
    for (auto& t : tracks) d = std::max(d, t.lastTime());
    return d;
  }
};

}  // namespace engine
