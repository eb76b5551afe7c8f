// The tween engine: animates one property of a target from its value when the tween starts
// (read after the delay) to an end value over a duration, with an ease, loops and a completion
// callback. Tweens run on scaled time, in the frame's tween stage. A tween whose target is
// destroyed dies with it, silently.
//
//   auto& tw = world.service<Tweens>();
//   tweenMove(tw, car.transform(), {15, 1.03f, 0}, 0.5f).onComplete([] { ... });
//   tweenScale(tw, tool.transform(), {0.95f, 0.95f, 1}, 0.5f).setLoops(-1, LoopType::Yoyo);
//   tw.kill(TweenTarget::of(tool.transform()));   // without completing
//
// Semantics we chose:
// - First update: a tween gets its first update at the first tween stage that begins after it
//   was created, and that update advances it by the frame's whole deltaTime. A tween made in a
//   frame's onFrame or in a routine therefore moves in that same frame (the tween stage comes
//   after them); one made by a tween's setter or callback, i.e. during the tween stage, joins the
//   list and moves from the next frame on. Its start value is read in that first update, or in
//   the update where its delay runs out (time left over from the delay carries into the tween).
// - Duration 0 (or less): at its first update (after the delay) the tween jumps to its end and
//   completes, whatever its loops.
// - Loops count legs. 1 (the default, and what 0 means) is a single start -> end. Restart: every
//   leg goes start -> end again. Yoyo: legs alternate start -> end and end -> start, each taking
//   the full duration; the ease runs forward on every leg, so the way back is the way there
//   mirrored in time (value(back, t) = value(there, 1 - t)). An odd count of yoyo legs ends on the
//   end value, an even count on the start value; -1 loops forever and never completes on its own.
//   The start value is read once, when the tween starts, and kept for every leg.
// - Killing with complete sets the value where the tween would have ended (the end value, the
//   start value for an even count of yoyo legs, the end value for an infinite tween) and runs the
//   callback; killing without completing leaves every value as it is and runs nothing.
// - Time scale 0 freezes every tween: with a deltaTime of 0 nothing starts, moves or completes.
// - A tween dies silently (no setter call, no callback, no log) at its first update after its
//   target's object or component is gone. World::destroy is deferred to the end of the frame, so
//   in the frame that asks for it the target still exists and its tweens still run.
// - Setters and callbacks may create, kill, pause or play tweens (their own included) while the
//   engine updates: killed tweens are skipped, new ones wait for the next update.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

/// Easing curves after Penner's equations. OutQuad is the default of every tween.
enum class Ease { OutQuad, Linear, InQuad, InOutQuad, InElastic, OutElastic, OutBack, InOutSine };

enum class LoopType { Restart, Yoyo };

/// What a tween animates, for killing and pausing by target and for dying with it.
struct TweenTarget {
  const void* identity = nullptr;
  Ref<Object> object;        ///< the tween dies when this object is destroyed...
  Ref<Component> component;  ///< ...or this component (whichever is set)
  /// Set by of(): the target lives only as long as its object or component. A target built by
  /// hand with neither ref set (a value owned by no object) lives until it is killed.
  bool bound = false;

  static TweenTarget of(Transform& t);
  static TweenTarget of(Component& c);
  /// Its object or component still exists (always true for an unbound target).
  bool alive() const;
  bool operator==(const TweenTarget& o) const { return identity == o.identity; }
};

/// Value of a curve at t in 0..1 (t = elapsed / duration). Elastic eases use `amplitude` and
/// `period` (seconds of the tween's own time; 0 means 0.3 x duration); an amplitude below 1
/// is treated as 1. End values are exact: ease(1) == 1.
float evaluateEase(Ease ease, float elapsed, float duration, float amplitude = 1.70158f, float period = 0);
/// The ease without its spring or overshoot: in-elastic is in-quad, out-elastic and out-back
/// are out-quad; the others are themselves.
Ease calmEase(Ease ease);

class Tweens;

/// Handle to one tween; configure it right after creating it (before its first update).
class TweenRef {
 public:
  TweenRef() = default;
  TweenRef& setEase(Ease e);
  /// Elastic (and back) eases: amplitude (the overshoot of OutBack) and period. setEase(e)
  /// alone keeps the defaults of evaluateEase: amplitude 1.70158, period 0.
  TweenRef& setEase(Ease e, float amplitude, float period);
  TweenRef& setDelay(float seconds);
  /// loops: -1 infinite; a count counts every leg (a yoyo there-and-back is 2).
  TweenRef& setLoops(int loops, LoopType type = LoopType::Restart);
  TweenRef& onComplete(std::function<void()> fn);
  /// Ends it now; with complete=true the end value is set and the callback runs.
  void kill(bool complete = false);
  void pause();
  void play();
  /// Not killed, not completed, and its target still alive.
  bool isActive() const;
  /// Active and not paused.
  bool isPlaying() const;
  /// The target it animates (an empty target once the tween is gone).
  TweenTarget target() const;

 private:
  friend class Tweens;
  struct Impl;
  std::weak_ptr<Impl> impl_;
};

class Tweens : public Service {
 public:
  explicit Tweens(World& world);
  ~Tweens() override;

  /// Generic tween of a float property.
  TweenRef to(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float end, float duration);
  TweenRef to(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  TweenRef to(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

  /// Kills every tween of the target; returns how many. complete=false leaves values where
  /// they are and runs no callback.
  int kill(const TweenTarget& target, bool complete = false);
  int pause(const TweenTarget& target);
  int play(const TweenTarget& target);
  void killAll();
  /// Tweens running or waiting (paused ones included).
  int count() const;
  int count(const TweenTarget& target) const;

  /// Advances every tween by the frame's scaled delta (the tween stage calls this). A call from
  /// inside an update (a setter or callback) is ignored.
  void update(float dt);

  /// Motion reduced for a player who needs it: every tween, running or to come, goes its way
  /// without springing or overshooting (see calmEase); durations and end values stay.
  void setReducedMotion(bool on) { reducedMotion_ = on; }
  bool reducedMotion() const { return reducedMotion_; }

 private:
  bool reducedMotion_ = false;
  struct State;
  std::unique_ptr<State> s_;
  World& world_;
  Registration hook_;
};

// Transform helpers (the properties the game animates).
TweenRef tweenMove(Tweens& tw, Transform& t, Vec3 worldEnd, float duration);
TweenRef tweenMoveX(Tweens& tw, Transform& t, float worldX, float duration);
TweenRef tweenMoveY(Tweens& tw, Transform& t, float worldY, float duration);
TweenRef tweenLocalMove(Tweens& tw, Transform& t, Vec3 localEnd, float duration);
TweenRef tweenLocalMoveX(Tweens& tw, Transform& t, float localX, float duration);
TweenRef tweenLocalMoveY(Tweens& tw, Transform& t, float localY, float duration);
TweenRef tweenScale(Tweens& tw, Transform& t, Vec3 localScaleEnd, float duration);

}  // namespace engine
