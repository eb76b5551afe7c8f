/*
 * Keeps a world's volume, pause flag and list of enabled sources, and carries them to whichever
 * sound device is open. The static setters store the value whether or not a device exists, and
 * syncDevice pushes it once one turns up. After each frame's behaviours, update syncs the device,
 * then pushes volumes and runs the clocks of the listed sources.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"

namespace engine {

AudioListener::AudioListener(World& world) : world_(world) {
  hook_ = world_.addHook(FrameSlot::AfterBehaviours, [this] { update(world_.time().unscaledDeltaTime); });
  syncDevice();
}

AudioListener::~AudioListener() = default;

AudioDevice* AudioListener::device() const {
  Platform* p = world_.platform();
  AudioDevice* d = p ? p->audioDevice() : nullptr;
  return d && d->isOpen() ? d : nullptr;
}

void AudioListener::syncDevice() {
  AudioDevice* d = device();
  if (!d || d->serial() == syncedSerial_) return;
  syncedSerial_ = d->serial();
  // Volume and pause reach the device before any source starts a loop on it in deviceArrived().
  d->setMasterVolume(volume_);
  if (paused_) d->pauseAll();
  for (AudioSource* s : sources_) s->deviceArrived();
}

void AudioListener::setVolume(World& world, float volume) {
  auto& l = world.service<AudioListener>();
  l.volume_ = std::clamp(volume, 0.0f, 1.0f);
  l.syncDevice();
  if (AudioDevice* d = l.device()) d->setMasterVolume(l.volume_);
}

float AudioListener::volume(World& world) { return world.service<AudioListener>().volume_; }

void AudioListener::pauseAll(World& world) {
  auto& l = world.service<AudioListener>();
  // Synced ahead of the early return, so a device that opened during a pause is paused as well.
  l.syncDevice();
  if (l.paused_) return;
  l.paused_ = true;
  if (AudioDevice* d = l.device()) d->pauseAll();
}

void AudioListener::resumeAll(World& world) {
  auto& l = world.service<AudioListener>();
  l.syncDevice();
  if (!l.paused_) return;
  l.paused_ = false;
  if (AudioDevice* d = l.device()) d->resumeAll();
}

bool AudioListener::allPaused(World& world) { return world.service<AudioListener>().paused_; }

Registration AudioListener::add(AudioSource& s) {
  // A source listed twice would be advanced twice a frame, and its clips would end in half their
  // time.
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
  return Registration([this, &s] { remove(s); });
}

void AudioListener::remove(AudioSource& s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end()); }

void AudioListener::update(float realDt) {
  syncDevice();
  for (AudioSource* s : sources_) {
    s->pushVolume();
    if (!paused_) s->advance(realDt);
  }
}

}  // namespace engine
