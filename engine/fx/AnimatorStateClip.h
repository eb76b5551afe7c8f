// A state of the Animator on the same object, as a scene writes it: one component per state
// (or several with the same `state` name, e.g. one per animated child, whose tracks add up).
// Each property has two parallel lists, key times and key values; leave both empty for a
// property the state does not animate. In a scene file:
//
//   {"type": "AnimatorStateClip", "state": "TireForward", "loop": true,
//    "rotationTimes": [0, 1], "rotationValues": [0, -360]}
//   {"type": "AnimatorStateClip", "state": "Pulse", "loop": true,
//    "scaleTimes": [0, 0.5, 1], "scaleValues": [[1,1,1], [1.1,1.1,1], [1,1,1]]}
//
// The Animator reads these when it first starts; later edits to them are not seen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/fx/AnimatorState.h"

namespace engine {

class AnimatorStateClip : public Component {
 public:
  std::string state;
  bool loop = false;
  /// Seconds; 0 means the last key's time.
  float length = 0;
  /// Descendant animated by these tracks ("" = this object).
  std::string path;
  std::vector<float> positionTimes;
  std::vector<Vec3> positionValues;
  std::vector<float> rotationTimes;
  std::vector<float> rotationValues;
  std::vector<float> scaleTimes;
  std::vector<Vec3> scaleValues;
  std::vector<float> colorTimes;
  std::vector<Color> colorValues;
  std::vector<float> frameTimes;
  std::vector<AssetRef<Sprite>> frameSprites;

  static void reflect(Fields<AnimatorStateClip>& f) {
    f.field("state", &AnimatorStateClip::state)
        .field("loop", &AnimatorStateClip::loop)
        .field("length", &AnimatorStateClip::length)
        .field("path", &AnimatorStateClip::path)
        .field("positionTimes", &AnimatorStateClip::positionTimes)
        .field("positionValues", &AnimatorStateClip::positionValues)
        .field("rotationTimes", &AnimatorStateClip::rotationTimes)
        .field("rotationValues", &AnimatorStateClip::rotationValues)
        .field("scaleTimes", &AnimatorStateClip::scaleTimes)
        .field("scaleValues", &AnimatorStateClip::scaleValues)
        .field("colorTimes", &AnimatorStateClip::colorTimes)
        .field("colorValues", &AnimatorStateClip::colorValues)
        .field("frameTimes", &AnimatorStateClip::frameTimes)
        .field("frameSprites", &AnimatorStateClip::frameSprites);
  }

  /// The tracks this clip describes. A property whose time and value lists differ in length is
  /// cut to the shorter one (and logged).
  std::vector<AnimTrack> tracks() const;

 private:
  friend class Animator;
  bool read_ = false;  // its tracks are in its Animator's states (runtime state: a copy reads its own)
};

}  // namespace engine
