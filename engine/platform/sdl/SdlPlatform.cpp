#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"

namespace engine {

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  device_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::open(const Config& config, std::string& error) {
  // Touches arrive as fingers; SDL's synthetic mouse events from them are filtered in
  // translate(), and no synthetic fingers are made from the mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.size.x,
                             config.size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  device_ = SdlRenderDevice::forWindow(window_, error);
  if (!device_) return false;
  if (char* p = SDL_GetPrefPath(config.organisation.c_str(), config.application.c_str())) {
    prefFolder_ = p;
    SDL_free(p);
  }
  updateSizes();
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

RenderDevice* SdlPlatform::renderDevice() { return device_.get(); }

ImageDecoder* SdlPlatform::imageDecoder() {
  if (!images_) images_ = std::make_shared<SdlImageDecoder>();
  return images_.get();
}

TextRasterizer* SdlPlatform::textRasterizer() {
  if (!text_) text_ = std::make_shared<SdlTextRasterizer>();
  return text_.get();
}

void SdlPlatform::updateSizes() {
  if (!window_) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Window sizes are in points; the renderer's output is in pixels (high-DPI screens differ).
  Vec2i px = device_ ? device_->outputSize() : Vec2i{ww, wh};
  if (px.x <= 0 || px.y <= 0) px = {std::max(1, ww), std::max(1, wh)};
  drawable_ = px;
  pointScale_ = {ww > 0 ? static_cast<float>(px.x) / ww : 1.0f, wh > 0 ? static_cast<float>(px.y) / wh : 1.0f};
}

float SdlPlatform::screenDpi() const {
  float ddpi = 0;
  if (window_ && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    return ddpi;
  return 96.0f;
}

float SdlPlatform::frameDelta() {
  const unsigned long long now = SDL_GetPerformanceCounter();
  const double dt = lastCounter_ ? static_cast<double>(now - lastCounter_) / SDL_GetPerformanceFrequency() : 1.0 / 60;
  lastCounter_ = now;
  // A stall (window dragged, debugger) must not turn into one huge step.
  return static_cast<float>(std::clamp(dt, 1e-4, 0.1));
}

int SdlPlatform::fingerSlot(long long sdlFinger, bool release) {
  auto it = fingers_.find(sdlFinger);
  int slot;
  if (it != fingers_.end()) {
    slot = it->second;
  } else {
    slot = 0;  // the lowest id not in use, like phones number their fingers
    for (bool used = true; used; ++slot) {
      used = false;
      for (auto& [k, v] : fingers_)
        if (v == slot) used = true;
      if (!used) break;
    }
    fingers_[sdlFinger] = slot;
  }
  if (release) fingers_.erase(sdlFinger);
  return slot;
}

bool SdlPlatform::translate(const SDL_Event& e, InputEvent& out) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown : InputEvent::MouseUp;
      out.finger = 0;
      out.position = {e.button.x * pointScale_.x, e.button.y * pointScale_.y};
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.type = InputEvent::MouseMove;
      out.finger = 0;
      out.position = {e.motion.x * pointScale_.x, e.motion.y * pointScale_.y};
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      out.type = e.type == SDL_FINGERDOWN ? InputEvent::TouchDown
                 : e.type == SDL_FINGERUP ? InputEvent::TouchUp
                                          : InputEvent::TouchMove;
      if (e.type != SDL_FINGERDOWN && !fingers_.count(e.tfinger.fingerId)) return false;  // began before us
      out.finger = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERUP);
      // Finger coordinates are 0..1 of the window.
      out.position = {e.tfinger.x * drawable_.x, e.tfinger.y * drawable_.y};
      return true;
    case SDL_KEYDOWN:
      if (e.key.repeat) return false;
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        out = InputEvent{InputEvent::Back, 0, {}};
        return true;
      }
      return false;
    case SDL_QUIT:
      out = InputEvent{InputEvent::Quit, 0, {}};
      return true;
    default:
      return false;
  }
}

void SdlPlatform::enterBackground(bool background) {
  if (audio_) {
    if (background)
      audio_->pauseAll();
    else
      audio_->resumeAll();
  }
  for (auto& fn : lifecycle_) fn(background);
}

void SdlPlatform::pumpEvents(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
      updateSizes();
      continue;
    }
    if (e.type == SDL_APP_WILLENTERBACKGROUND) {
      enterBackground(true);
      continue;
    }
    if (e.type == SDL_APP_DIDENTERFOREGROUND) {
      enterBackground(false);
      continue;
    }
    InputEvent ie;
    if (translate(e, ie)) {
      input.queue(ie);
      if (ie.type == InputEvent::Quit) quit_ = true;
    }
  }
  input.setScreenHeight(static_cast<float>(drawable_.y));
  input.update();
}

bool SdlPlatform::openUrl(const std::string& url) {
  const auto colon = url.find(':');
  const bool control = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  if (url.empty() || control || colon == std::string::npos || colon == 0) {
    Log::error("Refusing to open link '" + url + "'");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::warning(std::string("Cannot open link: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlPlatform::internetReachable() const {
  if (online_) return *online_;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const int fam = a->ifa_addr->sa_family;
    if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && (fam == AF_INET || fam == AF_INET6)) up = true;
  }
  freeifaddrs(list);
  return up;
}

void SdlPlatform::setSleepTimeout(int seconds) {
  Platform::setSleepTimeout(seconds);
  if (seconds < 0)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace engine
