/*
 * Runs a source's playback state beside the voices it has on the device. Sounds start through
 * startVoice, which gives 0 when nothing can sound; the state is set all the same and the clock
 * alone then decides the end. The listener drives the enabled sources through its list: pushVolume
 * sends a changed volume, advance moves the clocks, and deviceArrived gives a silent loop its
 * voice. listener_ is set only between onEnable and onDisable, and play and playOneShot refuse to
 * run outside that span.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_COMPONENT(AudioSource, Behaviour)

void AudioSource::onEnable() {
  listener_ = &world().service<AudioListener>();
  listed_ = listener_->add(*this);
  // listener_ has to be set by now: without it play() only logs a warning.
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  // stop() reaches the device through listener_, so it runs before the pointer is cleared;
  // otherwise the voices would sound on.
  stop();
  listed_.end();
  listener_ = nullptr;
}

VoiceId AudioSource::startVoice(const AssetRef<AudioClip>& c, float vol, bool looping) {
  AudioDevice* d = listener_ ? listener_->device() : nullptr;
  if (!d || !c) return 0;
  auto sound = c->soundFor(*d);
  if (!sound) return 0;
  VoiceId v = d->play(sound, std::clamp(vol, 0.0f, 1.0f), looping);
  if (v && listener_->allPaused()) d->pause(v);
  return v;
}

void AudioSource::play() {
  if (!listener_) {
    Log::warning("Can not play a disabled audio source", attached() ? &object() : nullptr);
    return;
  }
  AudioDevice* d = listener_->device();
  if (voice_ && d) d->stop(voice_);
  voice_ = 0;
  playingClip_ = clip;
  position_ = 0;
  paused_ = false;
  playing_ = static_cast<bool>(clip);
  if (!playing_) return;
  voice_ = startVoice(clip, volume, loop);
  sentVolume_ = volume;
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!listener_) {
    Log::warning("Can not play a disabled audio source", attached() ? &object() : nullptr);
    return;
  }
  Voice v;
  v.clip = oneShot;
  v.scale = volumeScale;
  v.id = startVoice(oneShot, volume * volumeScale, false);
  // A one-shot on a paused source waits with it.
  if (v.id && paused_)
    if (AudioDevice* d = listener_->device()) d->pause(v.id);
  // Kept even with id 0, so that a clip of known length counts in oneShotCount() for its full time
  // without a device.
  oneShots_.push_back(std::move(v));
}

void AudioSource::stop() {
  AudioDevice* d = listener_ ? listener_->device() : nullptr;
  if (d) {
    if (voice_) d->stop(voice_);
    for (auto& v : oneShots_)
      if (v.id) d->stop(v.id);
  }
  voice_ = 0;
  oneShots_.clear();
  playing_ = paused_ = false;
  position_ = 0;
}

void AudioSource::pause() {
  // With nothing to hold, paused_ stays false; if it were set here, the next one-shot would start
  // out paused.
  if (paused_ || (!playing_ && oneShots_.empty())) return;
  paused_ = true;
  if (AudioDevice* d = listener_ ? listener_->device() : nullptr) {
    if (voice_) d->pause(voice_);
    for (auto& v : oneShots_)
      if (v.id) d->pause(v.id);
  }
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  if (AudioDevice* d = listener_ ? listener_->device() : nullptr) {
    if (voice_) d->resume(voice_);
    for (auto& v : oneShots_)
      if (v.id) d->resume(v.id);
  }
}

void AudioSource::pushVolume() {
  if (volume == sentVolume_) return;
  sentVolume_ = volume;
  AudioDevice* d = listener_ ? listener_->device() : nullptr;
  if (!d) return;
  float v = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) d->setVolume(voice_, v);
  // The scale is applied to the clamped volume and the product clamped again: 0.5 with a scale of
  // 1.5 gives 0.75, while 1 with 1.5 is held to 1.
  for (auto& o : oneShots_)
    if (o.id) d->setVolume(o.id, std::clamp(v * o.scale, 0.0f, 1.0f));
}

void AudioSource::deviceArrived() {
  if (!playing_ || !loop || voice_ || !playingClip_) return;
  voice_ = startVoice(playingClip_, volume, true);
  sentVolume_ = volume;
  if (voice_ && paused_)
    if (AudioDevice* d = listener_->device()) d->pause(voice_);
}

void AudioSource::advance(float dt) {
  if (paused_) return;
  AudioDevice* d = listener_ ? listener_->device() : nullptr;
  // A voice that the device has ended is over, whatever our clock says.
  auto ended = [d](VoiceId id) { return id != 0 && d && !d->isPlaying(id); };
  if (playing_) {
    position_ += dt;
    float len = playingClip_ ? playingClip_->length() : 0;
    if (loop) {
      // Takes off whole lengths: 1.9 s plus a step of 0.25 in a 2 s clip gives 0.15, and a step
      // longer than the clip still lands inside it.
      if (len > 0) position_ = std::fmod(position_, len);
      if (ended(voice_)) voice_ = 0;  // the device lost it; keep the state
    } else if ((len > 0 && position_ >= len) || ended(voice_)) {
      playing_ = false;
      position_ = 0;
      voice_ = 0;
    }
  }
  for (auto& o : oneShots_) o.position += dt;
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [&](const Voice& o) {
                                   // o.clip is never null here: playOneShot() turns empty clips
                                   // away before it stores an entry.
                                   float len = o.clip->length();
                                   if (ended(o.id)) return true;
                                   // Without a voice and a length there is nothing to wait for.
                                   if (len <= 0) return o.id == 0;
                                   return o.position >= len;
                                 }),
                  oneShots_.end());
}

}  // namespace engine
