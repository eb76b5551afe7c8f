/*
 * Fades through a Ref checked at each access, so once the source is gone the tween reads 0 and
 * writes nothing.
 */
#include "engine/audio/AudioTweens.h"

namespace engine {

TweenRef tweenVolume(Tweens& tweens, AudioSource& source, float end, float duration) {
  Ref<AudioSource> ref(source);
  return tweens.to(
      TweenTarget::of(source), [ref] { return ref ? ref.get()->volume : 0.0f; },
      [ref](float v) {
        if (AudioSource* s = ref.get()) s->volume = v;
      },
      end, duration);
}

}  // namespace engine
