#include "engine/platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/ClipProbe.h"
#include "engine/core/FileInput.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlSoundDecoder.h"

namespace engine {

/// A decoded sound: float frames in the output's format. Its samples go when the device
/// closes, so no decoded data outlives the output it was made for.
class SdlSound : public DeviceSound {
 public:
  std::vector<float> samples;
  std::uint32_t frames = 0;
  void release() {
    samples = {};
    frames = 0;
  }
};

namespace {

constexpr int kInitialChannels = 32;

// A volume into 0..1 (a NaN is silence, not a poisoned mix).
float unit(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

/// Holds SDL's lock of the device (the one the callback runs under) for a scope.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID d) : device_(d) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

void addSlot(SdlAudioDevice::Slot& slot, float* out, int frames, int channels, float gain) {
  int done = 0;
  while (done < frames && slot.sounding && slot.frames > 0) {
    const int n = static_cast<int>(std::min<std::uint32_t>(static_cast<std::uint32_t>(frames - done), slot.frames - slot.position));
    const float* src = slot.samples + static_cast<std::size_t>(slot.position) * static_cast<std::size_t>(channels);
    float* dst = out + static_cast<std::size_t>(done) * static_cast<std::size_t>(channels);
    for (int i = 0, count = n * channels; i < count; ++i) dst[i] += src[i] * gain;
    done += n;
    slot.position += static_cast<std::uint32_t>(n);
    if (slot.position >= slot.frames) {
      slot.position = 0;
      slot.sounding = slot.loop;
    }
  }
}

// SDL's audio thread, under the device lock.
void SDLCALL mixVoices(void* udata, Uint8* stream, int len) {
  auto& mix = *static_cast<SdlAudioDevice::Mix*>(udata);
  auto* out = reinterpret_cast<float*>(stream);
  const int samples = len / static_cast<int>(sizeof(float));
  const int frames = mix.channels > 0 ? samples / mix.channels : 0;
  mixInto(mix, out, frames);  // it clears the frames it writes; silence after them, if any
  std::fill(out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(mix.channels > 0 ? mix.channels : 0),
            out + samples, 0.0f);
}

bool readWhole(const std::string& path, std::string& bytes, std::string& why) {
  bool tooLarge = false;
  if (readWholeFile(path, bytes, kMaxSoundFileBytes, tooLarge)) return true;
  why = tooLarge ? "the file is larger than 32 MiB" : "it could not be read";
  return false;
}

}  // namespace

// The sum of the voices in float, unclamped, so the limiter after it sees the true sum and keeps
// it under full scale. No allocation, no wait.
void mixInto(SdlAudioDevice::Mix& mix, float* out, int frames) {
  if (frames <= 0 || mix.channels <= 0) return;
  std::fill(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(mix.channels), 0.0f);
  if (!mix.allPaused)
    for (int i = 0; i < mix.used; ++i) {
      SdlAudioDevice::Slot& slot = mix.slots[static_cast<std::size_t>(i)];
      if (slot.sounding && !slot.paused) addSlot(slot, out, frames, mix.channels, slot.volume * mix.master);
    }
  mix.limiter.process(out, frames, mix.channels);
}

SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open() {
  std::vector<std::string> warnings;
  const bool opened = open(warnings);
  for (const std::string& w : warnings) Log::warning(w);
  return opened;
}

bool SdlAudioDevice::open(std::vector<std::string>& warnings) {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warnings.push_back(std::string("No sound: SDL audio could not start (") + SDL_GetError() + ")");
    return false;
  }
  auto mix = std::make_unique<Mix>();
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = mixVoices;
  want.userdata = mix.get();
  SDL_AudioSpec have{};
  // Float stereo always (SDL converts if the hardware wants something else); the output's own
  // rate is taken, as sounds are decoded to it anyway.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ && (have.freq <= 0 || have.channels == 0 || have.format != AUDIO_F32SYS)) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_SetError("the output gave no usable format");
  }
  if (!device_) {
    warnings.push_back(std::string("No sound: no audio output could be opened (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    // A device opens paused, so the callback is not running yet; the lock costs nothing.
    DeviceLock lock(device_);
    mix->rate = have.freq;
    mix->channels = have.channels;
    mix->used = kInitialChannels;
    mix->limiter = Limiter(kMixCeiling, 0.12f, have.freq);
  }
  mix_ = std::move(mix);
  channels_.assign(kInitialChannels, Channel{});
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::close() {
  if (!device_) return;
  // Closing waits for a running callback to end; nothing reads the samples after it.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  const Limiter& limiter = mix_->limiter;
  if (limiter.limitedFrames() > 0) {
    char line[160];
    std::snprintf(line, sizeof line, "Sound mix: peak %.3f before the limiter, %ld frames held under %.2f",
                  static_cast<double>(limiter.peakIn()), limiter.limitedFrames(), static_cast<double>(kMixCeiling));
    Log::info(line);
  }
  channels_.clear();
  for (auto& w : sounds_)
    if (auto s = w.lock()) static_cast<SdlSound&>(*s).release();
  sounds_.clear();
  mix_.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<DeviceSound> SdlAudioDevice::loadSound(const std::string& path, float& lengthSeconds) {
  lengthSeconds = 0;
  if (!device_) return nullptr;
  std::string bytes;
  auto sound = std::make_shared<SdlSound>();
  std::string why;
  if (!readWhole(path, bytes, why) ||
      !decodeSound(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), mix_->rate, mix_->channels, sound->samples, why)) {
    Log::warning("Sound '" + path + "' could not be decoded (" + why + ")");
    return nullptr;
  }
  sound->frames = static_cast<std::uint32_t>(sound->samples.size() / static_cast<std::size_t>(mix_->channels));
  lengthSeconds = static_cast<float>(static_cast<double>(sound->frames) / mix_->rate);
  // Forget the sounds that are gone, keep the living ones for close().
  sounds_.erase(std::remove_if(sounds_.begin(), sounds_.end(), [](const auto& w) { return w.expired(); }), sounds_.end());
  sounds_.push_back(sound);
  return sound;
}

int SdlAudioDevice::channelOf(VoiceId voice) const {
  // 0 is what play() returns on failure, so it must not match any slot.
  if (voice == 0) return -1;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice == voice) return static_cast<int>(i);
  return -1;
}

int SdlAudioDevice::freeChannel() {
  DeviceLock lock(device_);
  for (int i = 0; i < mix_->used; ++i)
    if (!mix_->slots[static_cast<std::size_t>(i)].sounding) return i;
  // Every slot busy: take more rather than cut a sound off.
  if (mix_->used >= kMaxChannels) return -1;
  const int at = mix_->used;
  mix_->used = std::min(kMaxChannels, mix_->used * 2);
  channels_.resize(static_cast<std::size_t>(mix_->used));
  return at;
}

VoiceId SdlAudioDevice::play(const std::shared_ptr<DeviceSound>& sound, float volume, bool loop) {
  if (!device_ || !sound) return 0;
  auto decoded = std::dynamic_pointer_cast<const SdlSound>(sound);
  if (!decoded || decoded->frames == 0) return 0;
  const int ch = freeChannel();
  if (ch < 0) {
    Log::warning("A sound could not start (all " + std::to_string(kMaxChannels) + " voices are busy)");
    return 0;
  }
  {
    DeviceLock lock(device_);
    Slot& slot = mix_->slots[static_cast<std::size_t>(ch)];
    slot = Slot{decoded->samples.data(), decoded->frames, 0, unit(volume), loop, true, false};
  }
  const VoiceId id = nextVoice_++;
  channels_[static_cast<std::size_t>(ch)] = Channel{id, std::move(decoded)};  // frees what the slot read before
  return id;
}

void SdlAudioDevice::stop(VoiceId voice) {
  const int ch = channelOf(voice);
  if (ch < 0) return;
  {
    DeviceLock lock(device_);
    mix_->slots[static_cast<std::size_t>(ch)].sounding = false;
  }
  channels_[static_cast<std::size_t>(ch)] = Channel{};
}

void SdlAudioDevice::pause(VoiceId voice) {
  const int ch = channelOf(voice);
  if (ch < 0) return;
  DeviceLock lock(device_);
  mix_->slots[static_cast<std::size_t>(ch)].paused = true;
}

void SdlAudioDevice::resume(VoiceId voice) {
  const int ch = channelOf(voice);
  if (ch < 0) return;
  DeviceLock lock(device_);
  mix_->slots[static_cast<std::size_t>(ch)].paused = false;
}

bool SdlAudioDevice::isPlaying(VoiceId voice) const {
  const int ch = channelOf(voice);
  if (ch < 0) return false;
  DeviceLock lock(device_);
  return mix_->slots[static_cast<std::size_t>(ch)].sounding;
}

void SdlAudioDevice::setVolume(VoiceId voice, float volume) {
  const int ch = channelOf(voice);
  if (ch < 0) return;
  DeviceLock lock(device_);
  mix_->slots[static_cast<std::size_t>(ch)].volume = unit(volume);
}

float SdlAudioDevice::channelVolume(VoiceId voice) const {
  const int ch = channelOf(voice);
  if (ch < 0) return -1;
  DeviceLock lock(device_);
  return mix_->slots[static_cast<std::size_t>(ch)].volume;
}

void SdlAudioDevice::setMasterVolume(float volume) {
  if (!device_) return;
  DeviceLock lock(device_);
  mix_->master = unit(volume);
}

float SdlAudioDevice::masterVolume() const {
  if (!device_) return 0;
  DeviceLock lock(device_);
  return mix_->master;
}

void SdlAudioDevice::pauseAll() {
  if (!device_) return;
  DeviceLock lock(device_);
  mix_->allPaused = true;
}

void SdlAudioDevice::resumeAll() {
  if (!device_) return;
  DeviceLock lock(device_);
  mix_->allPaused = false;
}

namespace {

AudioOpening openDevice() {
  AudioOpening o;
  auto device = std::make_shared<SdlAudioDevice>();
  if (device->open(o.warnings)) o.device = std::move(device);
  return o;
}

#ifndef __EMSCRIPTEN__
// On a thread of its own: what SDL kept for that thread (its error text) goes with it. (A page
// has no threads: there the device opens at once.)
AudioOpening openDeviceOnItsThread() {
  AudioOpening o = openDevice();
  SDL_TLSCleanup();
  return o;
}
#endif

}  // namespace

std::shared_ptr<AudioDevice> takeAudioDevice(AudioOpening opening) {
  for (const std::string& w : opening.warnings) Log::warning(w);
  if (opening.device) return std::move(opening.device);
  static bool warned = false;
  if (!warned) Log::warning("The game goes on without sound");
  warned = true;
  return nullptr;
}

std::shared_ptr<AudioDevice> createSdlAudioDevice() { return takeAudioDevice(openDevice()); }

std::future<AudioOpening> openSdlAudioDeviceBeside() {
#ifdef __EMSCRIPTEN__
  std::promise<AudioOpening> now;
  now.set_value(openDevice());
  return now.get_future();
#else
  return std::async(std::launch::async, openDeviceOnItsThread);
#endif
}

}  // namespace engine
