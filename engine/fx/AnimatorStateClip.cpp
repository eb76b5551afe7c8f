/*
 * Turns the parallel time and value lists of a clip into tracks for the Animator. tracks() passes
 * each pair of lists to keys(), which appends a track only if at least one complete key remains.
 */
#include "engine/fx/AnimatorStateClip.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

ENGINE_COMPONENT(AnimatorStateClip, Component)

namespace {

// `slot` picks the AnimTrack list that receives the values, so one template serves all the value
// types.
template <class V>
bool keys(const AnimatorStateClip& c, const char* what, const std::vector<float>& times, const std::vector<V>& values,
          AnimProperty p, std::vector<AnimTrack>& out, std::vector<V> AnimTrack::*slot) {
  // Both lists empty means the property is not animated, so there is no warning.
  if (times.empty() && values.empty()) return false;
  // 3 times and 2 values give n = 2, and the third time is dropped. If just one list is empty, n
  // is 0: a warning but no track.
  size_t n = std::min(times.size(), values.size());
  if (times.size() != values.size())
    Log::warning("Animator state '" + c.state + "': " + what + " has " + std::to_string(times.size()) + " times and " +
                     std::to_string(values.size()) + " values; using " + std::to_string(n),
                 c.attached() ? &c.object() : nullptr);
  if (n == 0) return false;
  AnimTrack t;
  t.property = p;
  t.path = c.path;
  t.times.assign(times.begin(), times.begin() + static_cast<long>(n));
  (t.*slot).assign(values.begin(), values.begin() + static_cast<long>(n));
  out.push_back(std::move(t));
  return true;
}

}  // namespace

std::vector<AnimTrack> AnimatorStateClip::tracks() const {
  std::vector<AnimTrack> out;
  keys(*this, "position", positionTimes, positionValues, AnimProperty::LocalPosition, out, &AnimTrack::vectors);
  keys(*this, "rotation", rotationTimes, rotationValues, AnimProperty::LocalRotation, out, &AnimTrack::floats);
  keys(*this, "scale", scaleTimes, scaleValues, AnimProperty::LocalScale, out, &AnimTrack::vectors);
  keys(*this, "color", colorTimes, colorValues, AnimProperty::SpriteColor, out, &AnimTrack::colors);
  keys(*this, "frame", frameTimes, frameSprites, AnimProperty::SpriteFrame, out, &AnimTrack::sprites);
  return out;
}

}  // namespace engine
