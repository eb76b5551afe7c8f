#include "engine/platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

namespace {

class SdlSound : public DeviceSound {
 public:
  explicit SdlSound(Mix_Chunk* c) : chunk(c) {}
  ~SdlSound() override { release(); }
  void release() {
    if (chunk) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  Mix_Chunk* chunk;
};

int toMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

constexpr int kInitialChannels = 32;

// The mixer sums its channels in float without clamping (measured with SDL 2.26: 0.8 + 0.8 mixes
// to 1.6), so the limiter after it sees the true sum and keeps it under full scale. In the 16-bit
// format the sum would already be clipped before any post-mix could act.
void limitMix(void* udata, Uint8* stream, int len) {
  auto* out = static_cast<SdlAudioDevice::LimitedOutput*>(udata);
  const int frames = len / static_cast<int>(sizeof(float) * static_cast<size_t>(out->channels));
  out->limiter.process(reinterpret_cast<float*>(stream), frames, out->channels);
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open() {
  std::vector<std::string> warnings;
  const bool opened = open(warnings);
  for (const std::string& w : warnings) Log::warning(w);
  return opened;
}

bool SdlAudioDevice::open(std::vector<std::string>& warnings) {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warnings.push_back(std::string("No sound: SDL audio could not start (") + SDL_GetError() + ")");
    return false;
  }
  // OGG support may be built into the mixer or loaded on demand; a failure here only matters
  // once an OGG file fails to load, which is reported there.
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
    warnings.push_back(std::string("No sound: the mixer could not open an output (") + Mix_GetError() + ")");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int n = Mix_AllocateChannels(kInitialChannels);
  channels_.assign(static_cast<size_t>(n), Channel{});
  Mix_MasterVolume(MIX_MAX_VOLUME);
  int freq = 0, outChannels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &outChannels) && format == AUDIO_F32SYS && outChannels > 0) {
    limited_ = std::make_unique<LimitedOutput>(LimitedOutput{Limiter(kMixCeiling, 0.12f, freq), outChannels});
    Mix_SetPostMix(limitMix, limited_.get());
  } else {
    warnings.push_back("The mixer did not open in float: the output is not limited");
  }
  open_ = true;
  allPaused_ = false;
  return true;
}

void SdlAudioDevice::close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  if (limited_ && limited_->limiter.limitedFrames() > 0) {
    char line[160];
    std::snprintf(line, sizeof line, "Sound mix: peak %.3f before the limiter, %ld frames held under %.2f",
                  static_cast<double>(limited_->limiter.peakIn()), limited_->limiter.limitedFrames(),
                  static_cast<double>(kMixCeiling));
    Log::info(line);
  }
  for (auto& w : sounds_)
    if (auto s = w.lock()) static_cast<SdlSound&>(*s).release();
  sounds_.clear();
  channels_.clear();
  Mix_CloseAudio();
  limited_.reset();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

std::shared_ptr<DeviceSound> SdlAudioDevice::loadSound(const std::string& path, float& lengthSeconds) {
  lengthSeconds = 0;
  if (!open_) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    Log::warning("Sound '" + path + "' could not be decoded (" + Mix_GetError() + ")");
    return nullptr;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
    double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    if (frameBytes > 0) lengthSeconds = static_cast<float>(chunk->alen / frameBytes / freq);
  }
  auto sound = std::make_shared<SdlSound>(chunk);
  // Forget the sounds that are gone, keep the living ones for close().
  sounds_.erase(std::remove_if(sounds_.begin(), sounds_.end(), [](const auto& w) { return w.expired(); }), sounds_.end());
  sounds_.push_back(sound);
  return sound;
}

int SdlAudioDevice::channelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice == voice) return static_cast<int>(i);
  return -1;
}

VoiceId SdlAudioDevice::play(const std::shared_ptr<DeviceSound>& sound, float volume, bool loop) {
  if (!open_ || !sound) return 0;
  auto* s = dynamic_cast<SdlSound*>(sound.get());
  if (!s || !s->chunk) return 0;
  int ch = Mix_GroupAvailable(-1);
  if (ch < 0) {
    // Every channel busy: grow rather than cut a sound off.
    int n = Mix_AllocateChannels(static_cast<int>(channels_.size()) * 2);
    channels_.resize(static_cast<size_t>(n));
    ch = Mix_GroupAvailable(-1);
    if (ch < 0) return 0;
  }
  // Volume before start, so the sound never begins at the channel's previous volume.
  Mix_Volume(ch, toMixVolume(volume));
  if (Mix_PlayChannel(ch, s->chunk, loop ? -1 : 0) < 0) {
    Log::warning(std::string("A sound could not start (") + Mix_GetError() + ")");
    return 0;
  }
  VoiceId id = nextVoice_++;
  channels_[static_cast<size_t>(ch)] = Channel{id, false};
  if (allPaused_) Mix_Pause(ch);
  return id;
}

void SdlAudioDevice::stop(VoiceId voice) {
  int ch = channelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channels_[static_cast<size_t>(ch)] = Channel{};
}

void SdlAudioDevice::pause(VoiceId voice) {
  int ch = channelOf(voice);
  if (ch < 0) return;
  channels_[static_cast<size_t>(ch)].paused = true;
  Mix_Pause(ch);
}

void SdlAudioDevice::resume(VoiceId voice) {
  int ch = channelOf(voice);
  if (ch < 0) return;
  channels_[static_cast<size_t>(ch)].paused = false;
  if (!allPaused_) Mix_Resume(ch);
}

bool SdlAudioDevice::isPlaying(VoiceId voice) const {
  int ch = channelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioDevice::setVolume(VoiceId voice, float volume) {
  int ch = channelOf(voice);
  if (ch >= 0) Mix_Volume(ch, toMixVolume(volume));
}

int SdlAudioDevice::channelVolume(VoiceId voice) const {
  int ch = channelOf(voice);
  return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

void SdlAudioDevice::setMasterVolume(float volume) {
  if (open_) Mix_MasterVolume(toMixVolume(volume));
}

int SdlAudioDevice::masterVolume() const { return open_ ? Mix_MasterVolume(-1) : 0; }

void SdlAudioDevice::pauseAll() {
  if (!open_ || allPaused_) return;
  allPaused_ = true;
  Mix_Pause(-1);
}

void SdlAudioDevice::resumeAll() {
  if (!open_ || !allPaused_) return;
  allPaused_ = false;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!channels_[i].paused) Mix_Resume(static_cast<int>(i));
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
