// The tween engine: the list of tweens of one world and its update in the tween stage.
//
// Re-entrancy: setters, getters and callbacks run inside update() and kill(), and may create,
// kill, pause or play tweens. While such a pass is running (depth > 0) the list never changes
// shape: kills only mark tweens dead and new tweens wait in `pending`. When the outermost pass
// ends the dead are swept out and the pending join, so nothing is freed under a running loop.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KeptBlocks.h"
#include "engine/core/Object.h"

namespace engine {

// --- Targets ------------------------------------------------------------------------------------

TweenTarget TweenTarget::of(Transform& t) {
  TweenTarget target;
  target.identity = &t;
  target.object = Ref<Object>(t.object());
  target.bound = true;
  return target;
}

TweenTarget TweenTarget::of(Component& c) {
  TweenTarget target;
  target.identity = &c;
  target.component = Ref<Component>(c);
  target.bound = true;
  return target;
}

bool TweenTarget::alive() const { return !bound || component.get() || object.get(); }

// --- One tween ----------------------------------------------------------------------------------

struct TweenRef::Impl {
  virtual ~Impl() = default;
  /// Reads the property as the start value.
  virtual void readStart() = 0;
  /// Sets the property at fraction f of the way from start to end (exactly the end at 1 and
  /// exactly the start at 0; elastic and back curves leave 0..1 in between).
  virtual void apply(float f) = 0;

  TweenTarget target;
  Ease ease = Ease::OutQuad;
  float amplitude = 1.70158f;
  float period = 0;
  float duration = 0;
  double delayLeft = 0;
  double elapsed = 0;  // within the current leg
  int loops = 1;       // legs in all; -1 forever
  long long legsDone = 0;
  LoopType loopType = LoopType::Restart;
  bool backward = false;  // on a yoyo's way back
  bool started = false;
  bool paused = false;
  bool dead = false;
  std::function<void()> onComplete;

  bool targetAlive() const { return target.alive(); }

  /// With motion reduced, curves that spring or overshoot run as their plain counterparts.
  bool calm = false;

  void applyAt() {
    float e = static_cast<float>(backward ? duration - elapsed : elapsed);
    apply(evaluateEase(calm ? calmEase(ease) : ease, e, duration, amplitude, period));
  }

  /// Where the tween would end: the end value, except after an even count of yoyo legs.
  float finalFraction() const {
    return loops > 0 && loopType == LoopType::Yoyo && loops % 2 == 0 ? 0.0f : 1.0f;
  }

  /// Ends it on its final value and runs its callback (silently dead when the target is gone).
  void complete() {
    dead = true;
    if (!targetAlive()) {
      onComplete = nullptr;
      return;
    }
    if (!started) {
      started = true;
      readStart();
    }
    apply(finalFraction());
    if (onComplete) {
      // Moved out first: the callback may touch this tween (or drop the last hold on it).
      std::function<void()> fn = std::move(onComplete);
      onComplete = nullptr;
      fn();
    }
  }
};

// --- The list -----------------------------------------------------------------------------------

struct Tweens::State {
  template <class T>
  struct Typed;
  template <class T>
  static std::shared_ptr<TweenRef::Impl> make(TweenTarget target, std::function<T()> get, std::function<void(T)> set,
                                              T end, float duration);
  /// One tween's share of an update of `step` seconds.
  static void advance(TweenRef::Impl& t, double step);

  std::vector<std::shared_ptr<TweenRef::Impl>> list;
  std::vector<std::shared_ptr<TweenRef::Impl>> pending;  // created during a pass
  int depth = 0;
  bool updating = false;

  void add(std::shared_ptr<TweenRef::Impl> t) { (depth > 0 ? pending : list).push_back(std::move(t)); }

  void sweep() {
    list.insert(list.end(), std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
    pending.clear();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& t) { return t->dead; }), list.end());
  }

  /// Marks a pass over the list; the outermost one sweeps when it ends.
  struct Pass {
    explicit Pass(State& s) : s(s) { ++s.depth; }
    ~Pass() {
      if (--s.depth == 0) s.sweep();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    State& s;
  };

  /// Runs fn on every live tween (of the list and of `pending`) that exists when it starts.
  /// Tweens whose target is gone die here, silently, and are not counted.
  template <class Fn>
  void forEach(Fn&& fn) {
    Pass pass(*this);
    auto visit = [&fn](std::shared_ptr<TweenRef::Impl> t) {  // a copy: fn may grow `pending`
      if (t->dead) return;
      if (!t->targetAlive()) {
        t->dead = true;
        t->onComplete = nullptr;
        return;
      }
      fn(*t);
    };
    const size_t nl = list.size(), np = pending.size();
    for (size_t i = 0; i < nl; ++i) visit(list[i]);
    for (size_t i = 0; i < np && i < pending.size(); ++i) visit(pending[i]);
  }
};

namespace {

float lerpValue(float a, float b, float f) { return a + (b - a) * f; }
Vec3 lerpValue(Vec3 a, Vec3 b, float f) { return Vec3::lerp(a, b, f); }
Color lerpValue(Color a, Color b, float f) { return Color::lerp(a, b, f); }

}  // namespace

template <class T>
struct Tweens::State::Typed final : TweenRef::Impl {
  std::function<T()> get;
  std::function<void(T)> set;
  T start{};
  T end{};

  void readStart() override {
    if (get) start = get();
  }
  void apply(float f) override {
    if (!set) return;
    if (f == 1.0f)
      set(end);
    else if (f == 0.0f)
      set(start);
    else
      set(lerpValue(start, end, f));
  }
};

template <class T>
std::shared_ptr<TweenRef::Impl> Tweens::State::make(TweenTarget target, std::function<T()> get,
                                                    std::function<void(T)> set, T end, float duration) {
  // The tween and its count of holders in one kept block: tweens come and go all through play,
  // and a new one takes the storage of one that ended rather than the heap.
  auto t = std::allocate_shared<Typed<T>>(KeptAllocator<Typed<T>>{});
  // A hand-made target that names an object or component lives as long as it does.
  if (target.object.get() || target.component.get()) target.bound = true;
  t->target = std::move(target);
  t->get = std::move(get);
  t->set = std::move(set);
  t->end = end;
  t->duration = duration > 0 ? duration : 0;  // NaN and negatives: jump to the end
  return t;
}

// --- Tweens -------------------------------------------------------------------------------------

namespace {
constexpr std::size_t kRoomForTweens = 64;
}  // namespace

Tweens::Tweens(World& world) : s_(std::make_unique<State>()), world_(world) {
  // Room for the tweens of a busy screen at once, so that starting one never grows the lists.
  s_->list.reserve(kRoomForTweens);
  s_->pending.reserve(kRoomForTweens);
  // And the kept blocks hold that many tweens of each kind: made and dropped now, their storage
  // waits on the shelf for the first tweens of play (a shelf that holds them already is only
  // borrowed from and given back).
  std::vector<std::shared_ptr<TweenRef::Impl>> warm;
  warm.reserve(3 * kRoomForTweens);
  for (std::size_t i = 0; i < kRoomForTweens; ++i) {
    warm.push_back(State::make<float>({}, nullptr, nullptr, 0, 0));
    warm.push_back(State::make<Vec3>({}, nullptr, nullptr, {}, 0));
    warm.push_back(State::make<Color>({}, nullptr, nullptr, {}, 0));
  }
  hook_ = world_.addHook(FrameSlot::Tweens, [this] { update(world_.time().deltaTime); });
}

Tweens::~Tweens() = default;

TweenRef Tweens::to(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
  TweenRef ref;
  auto t = State::make<float>(std::move(target), std::move(get), std::move(set), end, duration);
  ref.impl_ = t;
  s_->add(std::move(t));
  return ref;
}

TweenRef Tweens::to(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                    float duration) {
  TweenRef ref;
  auto t = State::make<Vec3>(std::move(target), std::move(get), std::move(set), end, duration);
  ref.impl_ = t;
  s_->add(std::move(t));
  return ref;
}

TweenRef Tweens::to(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                    float duration) {
  TweenRef ref;
  auto t = State::make<Color>(std::move(target), std::move(get), std::move(set), end, duration);
  ref.impl_ = t;
  s_->add(std::move(t));
  return ref;
}

int Tweens::kill(const TweenTarget& target, bool complete) {
  int n = 0;
  s_->forEach([&](TweenRef::Impl& t) {
    if (!(t.target == target)) return;
    ++n;
    if (complete)
      t.complete();
    else
      t.dead = true;
  });
  return n;
}

int Tweens::pause(const TweenTarget& target) {
  int n = 0;
  s_->forEach([&](TweenRef::Impl& t) {
    if (t.target == target && !t.paused) {
      t.paused = true;
      ++n;
    }
  });
  return n;
}

int Tweens::play(const TweenTarget& target) {
  int n = 0;
  s_->forEach([&](TweenRef::Impl& t) {
    if (t.target == target && t.paused) {
      t.paused = false;
      ++n;
    }
  });
  return n;
}

void Tweens::killAll() {
  for (auto& t : s_->list) t->dead = true;
  for (auto& t : s_->pending) t->dead = true;
  if (s_->depth == 0) {
    s_->list.clear();
    s_->pending.clear();
  }
}

int Tweens::count() const {
  int n = 0;
  for (const auto* v : {&s_->list, &s_->pending})
    for (const auto& t : *v)
      if (!t->dead && t->targetAlive()) ++n;
  return n;
}

int Tweens::count(const TweenTarget& target) const {
  int n = 0;
  for (const auto* v : {&s_->list, &s_->pending})
    for (const auto& t : *v)
      if (!t->dead && t->target == target && t->targetAlive()) ++n;
  return n;
}

void Tweens::State::advance(TweenRef::Impl& t, double step) {
  if (t.dead) return;
  if (!t.targetAlive()) {
    t.dead = true;  // silently: no setter, no callback
    t.onComplete = nullptr;
    return;
  }
  if (t.paused || !(step > 0)) return;
  if (!t.started) {
    if (t.delayLeft > 0) {
      t.delayLeft -= step;
      if (t.delayLeft > 0) return;
      step = -t.delayLeft;  // what is left of this frame after the delay
      t.delayLeft = 0;
    }
    t.started = true;
    t.readStart();
    if (t.dead) return;  // the getter killed it
    if (!(t.duration > 0)) {
      t.complete();
      return;
    }
  }
  t.elapsed += step;
  if (t.elapsed < t.duration) {
    t.applyAt();
    return;
  }
  // One or more legs ended in this step.
  const double legs = std::floor(t.elapsed / t.duration);
  t.elapsed = std::max(0.0, t.elapsed - legs * t.duration);
  if (t.loops >= 0) {
    if (legs >= static_cast<double>(t.loops - t.legsDone)) {
      t.legsDone = t.loops;
      t.complete();
      return;
    }
    t.legsDone += static_cast<long long>(legs);
  }
  if (t.loopType == LoopType::Yoyo && std::fmod(legs, 2.0) == 1.0) t.backward = !t.backward;
  t.applyAt();
}

void Tweens::update(float dt) {
  if (s_->updating) return;  // a setter or callback asked for a nested update: ignore it
  State::Pass pass(*s_);
  s_->updating = true;
  const double step = dt;
  // Nothing is added to or removed from `list` during the pass (see the top of this file), so
  // the references stay valid even when a callback creates or kills tweens.
  const size_t n = s_->list.size();
  for (size_t i = 0; i < n; ++i) {
    s_->list[i]->calm = reducedMotion_;
    State::advance(*s_->list[i], step);
  }
  s_->updating = false;
}

// --- TweenRef -----------------------------------------------------------------------------------

TweenRef& TweenRef::setEase(Ease e) {
  if (auto t = impl_.lock()) t->ease = e;
  return *this;
}

TweenRef& TweenRef::setEase(Ease e, float amplitude, float period) {
  if (auto t = impl_.lock()) {
    t->ease = e;
    t->amplitude = amplitude;
    t->period = period > 0 ? period : 0;
  }
  return *this;
}

TweenRef& TweenRef::setDelay(float seconds) {
  if (auto t = impl_.lock())
    if (!t->started) t->delayLeft = seconds > 0 ? seconds : 0;
  return *this;
}

TweenRef& TweenRef::setLoops(int loops, LoopType type) {
  if (auto t = impl_.lock()) {
    t->loops = loops < 0 ? -1 : std::max(loops, 1);
    t->loopType = type;
  }
  return *this;
}

TweenRef& TweenRef::onComplete(std::function<void()> fn) {
  if (auto t = impl_.lock())
    if (!t->dead) t->onComplete = std::move(fn);
  return *this;
}

void TweenRef::kill(bool complete) {
  auto t = impl_.lock();  // held: the callback may sweep the list
  if (!t || t->dead) return;
  if (complete)
    t->complete();
  else
    t->dead = true;
}

void TweenRef::pause() {
  if (auto t = impl_.lock()) t->paused = true;
}

void TweenRef::play() {
  if (auto t = impl_.lock()) t->paused = false;
}

bool TweenRef::isActive() const {
  auto t = impl_.lock();
  return t && !t->dead && t->targetAlive();
}

bool TweenRef::isPlaying() const {
  auto t = impl_.lock();
  return t && !t->dead && !t->paused && t->targetAlive();
}

TweenTarget TweenRef::target() const {
  auto t = impl_.lock();
  return t ? t->target : TweenTarget{};
}

}  // namespace engine
