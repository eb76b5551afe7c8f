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

TweenRef tweenMoveX(Tweens& tw, Transform& t, float worldX, float duration) {
  Transform* p = &t;
  return tw.to(
      TweenTarget::of(t), [p] { return p->position().x; },
      [p](float x) {
        Vec3 w = p->position();
        w.x = x;
        p->setPosition(w);
      },
      worldX, duration);
}

TweenRef tweenMoveY(Tweens& tw, Transform& t, float worldY, float duration) {
  Transform* p = &t;
  return tw.to(
      TweenTarget::of(t), [p] { return p->position().y; },
      [p](float y) {
        Vec3 w = p->position();
        w.y = y;
        p->setPosition(w);
      },
      worldY, duration);
}

TweenRef tweenLocalMove(Tweens& tw, Transform& t, Vec3 localEnd, float duration) {
  Transform* p = &t;
  return tw.to(
      TweenTarget::of(t), [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); }, localEnd,
      duration);
}

TweenRef tweenLocalMoveX(Tweens& tw, Transform& t, float localX, float duration) {
  Transform* p = &t;
  return tw.to(
      TweenTarget::of(t), [p] { return p->localPosition().x; },
      [p](float x) {
        Vec3 l = p->localPosition();
        l.x = x;
        p->setLocalPosition(l);
      },
      localX, duration);
}

TweenRef tweenLocalMoveY(Tweens& tw, Transform& t, float localY, float duration) {
  Transform* p = &t;
  return tw.to(
      TweenTarget::of(t), [p] { return p->localPosition().y; },
      [p](float y) {
        Vec3 l = p->localPosition();
        l.y = y;
        p->setLocalPosition(l);
      },
      localY, duration);
}

TweenRef tweenScale(Tweens& tw, Transform& t, Vec3 localScaleEnd, float duration) {
  Transform* p = &t;
  return tw.to(
      TweenTarget::of(t), [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, localScaleEnd,
      duration);
}

}  // namespace engine
