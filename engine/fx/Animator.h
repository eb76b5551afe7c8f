// Plays named states that animate transform properties and sprites of its object (and its
// descendants) over scaled time.
//
// States come from `states` (set in code) and from the AnimatorStateClip components on the
// same object (set in scenes), read once its object is built (or when it is first enabled or
// played, if that comes first). When it is first enabled (or played) it records the value of
// every property any state animates: its initial state. rebind() puts
// those values back and restarts the default state. Switching the component off freezes the
// animation where it is; switching it on goes on from there.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/fx/AnimatorState.h"

namespace engine {

class Animator : public Behaviour {
 public:
  std::vector<AnimatorState> states;
  /// Played when the animator first starts and after rebind(); "" plays nothing.
  std::string defaultState;
  /// Playback rate (1 = real speed of the keys, on scaled time).
  float speed = 1;

  /// `states` is no scene field: a clone takes the states given in code (before the original
  /// set itself up); states built from AnimatorStateClip components are rebuilt from the clone's.
  void onCloned(const Component& original) override;
  static void reflect(Fields<Animator>& f) {
    f.field("defaultState", &Animator::defaultState).field("speed", &Animator::speed);
  }

  /// Switches to a state from its start and shows its first pose at once. An unknown name is
  /// logged and changes nothing.
  void play(const std::string& state);
  /// Back to the initial values of every animated property, then the default state from its
  /// start.
  void rebind();
  /// Name of the state playing ("" for none).
  std::string currentState() const;
  /// Seconds into the current state (wrapped when it loops).
  float stateTime() const { return time_; }
  /// A non-looping state has reached its end.
  bool finished() const;

  void onBuilt() override;
  void onEnable() override;
  void onFrame() override;

 private:
  struct Initial {
    Ref<Object> target;
    AnimProperty property;
    Vec3 vector;
    float rotation = 0;
    Color color;
    AssetRef<Sprite> sprite;
  };
  void setUp();
  /// The states of the clips not read yet (at the load: their storage made with it).
  void buildStates();
  Object* resolve(const std::string& path) const;
  void apply();
  int find(const std::string& name) const;

  bool setUp_ = false;
  std::size_t givenStates_ = 0;  // states given in code, before those read from the clips
  bool defaultStarted_ = false;
  int current_ = -1;
  float time_ = 0;
  std::vector<Initial> initial_;
};

}  // namespace engine
