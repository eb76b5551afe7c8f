// Tween helper for sound: fades an audio source's volume.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"

namespace engine {

/// Tweens `source.volume` to `end` over `duration` seconds; the target is the source itself.
TweenRef tweenVolume(Tweens& tweens, AudioSource& source, float end, float duration);

}  // namespace engine
