/*
 * Plays keyframed states on an object and its descendants: each frame advances a clock, samples
 * every track of the current state at that time and writes the results to transforms and sprite
 * renderers. States given in code and those read from sibling clip components are merged into one
 * list, which tracks join only once their lists are filtered. The setup step must come before the
 * first pose is written, because it records the values that a rebind later restores. The current
 * state is kept as an index, which stays valid because building only appends states.
 */
#include "engine/fx/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/AnimatorStateClip.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

ENGINE_COMPONENT(Animator, Behaviour)

namespace {

/// Segment of `times` around t: index of the key at or before t (clamped) and the blend to the
/// next one.
void locate(const std::vector<float>& times, float t, size_t& i, float& f) {
  f = 0;
  // The size test comes first so that front() is never called on an empty list; one key means a
  // constant value.
  if (times.size() < 2 || t <= times.front()) {
    i = 0;
    return;
  }
  if (t >= times.back()) {
    i = times.size() - 1;
    return;
  }
  i = 0;
  while (i + 1 < times.size() && times[i + 1] <= t) ++i;
  float span = times[i + 1] - times[i];
  f = span > 0 ? (t - times[i]) / span : 0;
}

template <class V>
V sample(const std::vector<float>& times, const std::vector<V>& values, float t, V (*lerp)(V, V, float)) {
  size_t i;
  float f;
  locate(times, t, i, f);
  // With no blend, or no next value, the value at i is held. The list must not be empty, or size()
  // - 1 would wrap around; usable() rejects such tracks.
  if (f <= 0 || i + 1 >= values.size()) return values[std::min(i, values.size() - 1)];
  return lerp(values[i], values[i + 1], f);
}

Vec3 lerp3(Vec3 a, Vec3 b, float f) { return Vec3::lerp(a, b, f); }
// A plain numeric blend, used for rotations too: halfway from 350 to 10 is 180, not 0.
float lerp1(float a, float b, float f) { return a + (b - a) * f; }
Color lerpC(Color a, Color b, float f) { return Color::lerp(a, b, f); }

// More values than keys is accepted, since the index comes from the keys and the surplus is never
// reached.
bool usable(const AnimTrack& t) {
  switch (t.property) {
    case AnimProperty::LocalPosition:
    case AnimProperty::LocalScale: return !t.times.empty() && t.vectors.size() >= t.times.size();
    case AnimProperty::LocalRotation: return !t.times.empty() && t.floats.size() >= t.times.size();
    case AnimProperty::SpriteColor: return !t.times.empty() && t.colors.size() >= t.times.size();
    case AnimProperty::SpriteFrame: return !t.times.empty() && t.sprites.size() >= t.times.size();
  }
  return false;
}

}  // namespace

// Walks one name per level and takes the first child that matches, without trying a later sibling
// of the same name if the rest of the path fails. An empty path is the animator's own object; a
// missing step gives null.
Object* Animator::resolve(const std::string& path) const {
  if (path.empty()) return &object();
  // "A/B": child A, then its child B.
  Transform* at = &transform();
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Transform* next = nullptr;
    for (Transform* c : at->children())
      if (c->object().name() == part) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at ? &at->object() : nullptr;
}

void Animator::onCloned(const Component& original) {
  const auto& o = static_cast<const Animator&>(original);
  // Only the states given in code: the clips' are read again from the copy's own clips.
  if (!o.setUp_)
    states.assign(o.states.begin(), o.states.begin() + static_cast<std::ptrdiff_t>(o.givenStates_ > 0 ? o.givenStates_ - 1 : o.states.size()));
}

void Animator::onBuilt() { buildStates(); }

// Runs when the object is built and again from setUp(). The read_ flag on each clip keeps the
// second pass from adding its tracks twice, while still taking in clips that were added in
// between.
void Animator::buildStates() {
  bool read = false;
  for (auto& c : object().components()) {
    auto* clip = dynamic_cast<AnimatorStateClip*>(c.get());
    if (!clip || clip->read_) continue;
    if (!read && givenStates_ == 0) givenStates_ = states.size() + 1;  // 1 + their count, once
    read = clip->read_ = true;
    // A clip naming an existing state adds its tracks to that state, whose own loop and length are
    // kept.
    int i = find(clip->state);
    if (i < 0) {
      AnimatorState s;
      s.name = clip->state;
      s.loop = clip->loop;
      s.length = clip->length;
      states.push_back(std::move(s));
      i = static_cast<int>(states.size()) - 1;
    }
    for (auto& t : clip->tracks()) states[static_cast<size_t>(i)].tracks.push_back(std::move(t));
  }
  // Drop tracks with fewer values than keys, so sampling never reads past a list (in place:
  // once they are all fine, as at every later call, this takes nothing).
  for (auto& s : states)
    s.tracks.erase(std::remove_if(s.tracks.begin(), s.tracks.end(),
                                  [&](const AnimTrack& t) {
                                    if (usable(t)) return false;
                                    Log::warning("Animator state '" + s.name +
                                                     "' has a track without keys or with missing values; it is ignored",
                                                 &object());
                                    return true;
                                  }),
                   s.tracks.end());
  // Room for the initial value of every animated property, recorded at the first enable.
  std::size_t tracks = 0;
  for (auto& s : states) tracks += s.tracks.size();
  // An upper bound: setUp() stores one entry per distinct object and property, however many tracks
  // share it.
  initial_.reserve(tracks);
}

void Animator::setUp() {
  setUp_ = true;
  buildStates();
  // The initial state: each animated (object, property) once, as it is now.
  for (auto& s : states)
    for (auto& t : s.tracks) {
      Object* o = resolve(t.path);
      if (!o) continue;
      bool known = false;
      for (auto& in : initial_) known = known || (in.target.get() == o && in.property == t.property);
      if (known) continue;
      Initial in{Ref<Object>(o), t.property, {}, 0, {}, nullptr};
      // Position, rotation and any sprite values are filled in whatever the property is; rebind()
      // reads back just the one that matches it.
      in.vector = t.property == AnimProperty::LocalScale ? o->transform().localScale() : o->transform().localPosition();
      in.rotation = o->transform().localRotation();
      if (auto* sr = o->getComponent<SpriteRenderer>()) {
        in.color = sr->color;
        in.sprite = sr->sprite;
      }
      initial_.push_back(std::move(in));
    }
}

int Animator::find(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::onEnable() {
  if (!setUp_) setUp();
  if (defaultStarted_) return;
  // Set even when no default is played, so switching the component off and on again resumes the
  // current state instead of restarting.
  defaultStarted_ = true;
  // A state played before the first enable wins over the default.
  if (current_ < 0 && !defaultState.empty()) play(defaultState);
}

void Animator::play(const std::string& name) {
  // Setup has to precede apply() below, or the first pose would be recorded as the initial state.
  // Before the component is attached, only the states already in the list can be found.
  if (!setUp_ && attached()) setUp();
  int i = find(name);
  if (i < 0) {
    Log::warning("Animator has no state '" + name + "'", attached() ? &object() : nullptr);
    return;
  }
  current_ = i;
  time_ = 0;
  // Without setup the choice is just remembered; the pose then appears with the first frame after
  // enabling.
  if (setUp_) apply();
}

void Animator::rebind() {
  if (!setUp_) return;  // nothing has moved yet
  // Values go back before the default state starts, since play() writes its first pose at once and
  // must land on top of them. Objects that no longer exist are skipped.
  for (auto& in : initial_) {
    Object* o = in.target.get();
    if (!o) continue;
    Transform& t = o->transform();
    switch (in.property) {
      case AnimProperty::LocalPosition: t.setLocalPosition(in.vector); break;
      case AnimProperty::LocalScale: t.setLocalScale(in.vector); break;
      case AnimProperty::LocalRotation: t.setLocalRotation(in.rotation); break;
      case AnimProperty::SpriteColor:
        if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color = in.color;
        break;
      case AnimProperty::SpriteFrame:
        if (auto* sr = o->getComponent<SpriteRenderer>()) sr->sprite = in.sprite;
        break;
    }
  }
  // If no default state is named or found, the animator stays idle at the initial values.
  current_ = -1;
  time_ = 0;
  if (!defaultState.empty()) play(defaultState);
}

std::string Animator::currentState() const { return current_ >= 0 ? states[static_cast<size_t>(current_)].name : ""; }

bool Animator::finished() const {
  if (current_ < 0) return true;
  const AnimatorState& s = states[static_cast<size_t>(current_)];
  // onFrame() clamps the time to exactly the duration, so the end is reached by equality. A
  // non-looping state of zero duration is finished at once.
  return !s.loop && time_ >= s.duration();
}

void Animator::onFrame() {
  if (current_ < 0) return;
  const AnimatorState& s = states[static_cast<size_t>(current_)];
  const float len = s.duration();
  time_ += time().deltaTime * speed;
  if (s.loop && len > 0) {
    time_ = std::fmod(time_, len);
    // fmod keeps the sign of the time, which a negative speed can push below zero: with length 1,
    // going from 0.1 by -0.3 gives -0.2, wrapped to 0.8.
    if (time_ < 0) time_ += len;
  } else {
    // Also taken by a looping state of zero length, which avoids a division by zero in fmod and
    // holds the time at 0.
    time_ = std::clamp(time_, 0.0f, len);
  }
  // Runs even when the time is held at the end, so a finished state keeps overwriting the
  // properties it animates.
  apply();
}

void Animator::apply() {
  if (current_ < 0) return;
  const AnimatorState& s = states[static_cast<size_t>(current_)];
  for (const AnimTrack& t : s.tracks) {
    // Paths are looked up anew on every call, so renamed or reparented children are followed; a
    // track whose path leads nowhere is skipped.
    Object* o = resolve(t.path);
    if (!o) continue;
    Transform& tr = o->transform();
    switch (t.property) {
      case AnimProperty::LocalPosition: tr.setLocalPosition(sample(t.times, t.vectors, time_, lerp3)); break;
      case AnimProperty::LocalScale: tr.setLocalScale(sample(t.times, t.vectors, time_, lerp3)); break;
      case AnimProperty::LocalRotation: tr.setLocalRotation(sample(t.times, t.floats, time_, lerp1)); break;
      case AnimProperty::SpriteColor:
        if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color = sample(t.times, t.colors, time_, lerpC);
        break;
      case AnimProperty::SpriteFrame:
        if (auto* sr = o->getComponent<SpriteRenderer>()) {
          size_t i;
          float f;
          // Sprites cannot be blended, so f is ignored and the key at or before the time holds:
          // with keys 0, 0.1, 0.2 and time 0.15, the second sprite shows.
          locate(t.times, time_, i, f);
          sr->sprite = t.sprites[std::min(i, t.sprites.size() - 1)];
        }
        break;
    }
  }
}

}  // namespace engine
