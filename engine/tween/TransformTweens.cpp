// Tweens of a Transform's position and scale. The lambdas hold a raw Transform*: safe, because
// a tween never calls its setter once the transform's object is gone.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

TweenRef tweenMove(Tweens& tw, Transform& t, Vec3 worldEnd, float duration) {
  Transform* p = &t;
  return tw.to(
      TweenTarget::of(t), [p] { return p->position(); }, [p](Vec3 v) { p->setPosition(v); }, worldEnd, duration);
}

namespace {

// One axis (0 = x, 1 = y) of the world or local position; the other axes stay wherever they
// are at each update, so another tween or the game may move them meanwhile. The getter and the
// setter hold only this (a pointer and two small values), so they fit inside their functions
// and starting the tween takes nothing from the heap.
struct Axis {
  Transform* t;
  int axis;
  bool world;
  Vec3 read() const { return world ? t->position() : t->localPosition(); }
  static float& pick(Vec3& v, int axis) { return axis == 0 ? v.x : v.y; }
};

TweenRef axisTween(Tweens& tw, Transform& t, bool world, int axis, float end, float duration) {
  const Axis a{&t, axis, world};
  return tw.to(
      TweenTarget::of(t),
      [a] {
        Vec3 v = a.read();
        return Axis::pick(v, a.axis);
      },
      [a](float value) {
        Vec3 v = a.read();
        Axis::pick(v, a.axis) = value;
        if (a.world)
          a.t->setPosition(v);
        else
          a.t->setLocalPosition(v);
      },
      end, duration);
}

}  // namespace

TweenRef tweenMoveX(Tweens& tw, Transform& t, float worldX, float duration) {
  return axisTween(tw, t, true, 0, worldX, duration);
}

TweenRef tweenMoveY(Tweens& tw, Transform& t, float worldY, float duration) {
  return axisTween(tw, t, true, 1, worldY, duration);
}

TweenRef tweenLocalMove(Tweens& tw, Transform& t, Vec3 localEnd, float duration) {
  Transform* p = &t;
  return tw.to(
      TweenTarget::of(t), [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); }, localEnd,
      duration);
}

TweenRef tweenLocalMoveX(Tweens& tw, Transform& t, float localX, float duration) {
  return axisTween(tw, t, false, 0, localX, duration);
}

TweenRef tweenLocalMoveY(Tweens& tw, Transform& t, float localY, float duration) {
  return axisTween(tw, t, false, 1, localY, duration);
}

TweenRef tweenScale(Tweens& tw, Transform& t, Vec3 localScaleEnd, float duration) {
  Transform* p = &t;
  return tw.to(
      TweenTarget::of(t), [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, localScaleEnd,
      duration);
}

}  // namespace engine
