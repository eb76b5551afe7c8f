#include "engine/platform/sdl/SdlPlatform.h"

#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
// A new tab that cannot reach back into the game's page. A popup blocker may refuse it.
EM_JS(int, engine_open_tab, (const char* url), {
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
  } catch (e) {
    return 0;
  }
});
// The page says while its own screen (the tap to start, the end) lies over the canvas.
EM_JS(int, engine_page_covers, (), { return Module.gameCovered ? 1 : 0; });
// The browser gave back the WebGL context it had taken (the page marks it): once, true.
EM_JS(int, engine_graphics_restored, (), {
  if (!Module.graphicsRestored) return 0;
  Module.graphicsRestored = 0;
  return 1;
});
// A page sees no network interfaces; the browser knows whether it is online.
EM_JS(int, engine_browser_online, (), { return navigator.onLine ? 1 : 0; });
// Hands a file of the page's own file system to the player as a download named like it.
EM_JS(int, engine_offer_download, (const char* path), {
  try {
    const name = UTF8ToString(path);
    const bytes = FS.readFile(name);
    const url = URL.createObjectURL(new Blob([bytes], {type : 'image/png'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name.substring(name.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    return 1;
  } catch (e) {
    return 0;
  }
});
}  // namespace
#endif

namespace {

// The layout's own name of a key, as input files write it: "Return" is "return", "Keypad
// Enter" is "keypad-enter". A name with other characters ("'", "=") is not taken.
std::string keyName(SDL_Keycode key) {
  std::string out;
  for (const char* c = SDL_GetKeyName(key); c && *c; ++c) {
    const unsigned char u = static_cast<unsigned char>(*c);
    out += u == ' ' ? '-' : static_cast<char>(std::tolower(u));
  }
  return out;
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  // A device that has opened closes before SDL does. One still opening may be waiting on a sound
  // server that never answers (SDL's time-out is 30 s): the game does not wait for it to leave;
  // its thread is left to the end of the process, and SDL's subsystems, whose counts it may be
  // changing, are left running with it.
  bool audioStillOpening = false;
  if (audioOpening_.valid()) {
    // An opening that is merely under way (a few milliseconds) is waited for, so that it closes.
    audioStillOpening = audioOpening_.wait_for(std::chrono::milliseconds(500)) != std::future_status::ready;
    if (!audioStillOpening)
      audioOpening_ = {};
    else
      new std::future<AudioOpening>(std::move(audioOpening_));  // never waited for, never freed
  }
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
  pads_.clear();
  if (padsStarted_ && !audioStillOpening) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  device_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_ && !audioStillOpening) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::open(const Config& config, std::string& error) {
  // Touches arrive as fingers; SDL's synthetic mouse events from them are filtered in
  // translate(), and no synthetic fingers are made from the mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#ifndef __EMSCRIPTEN__
  // Without a runtime folder no Wayland compositor can be reached; trying anyway only makes the
  // Wayland library print an error of its own. (A web page has the one driver: its canvas.)
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("XDG_RUNTIME_DIR"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM,offscreen");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  // Without a display SDL falls back to drivers that show nothing: a game nobody sees.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    error = kNoDisplay;
    return false;
  }
  frameCap_ = std::max(0, config.frameCap);
  restCap_ = config.restCap > 0 && config.restCap < frameCap_ ? config.restCap : 0;
  title_ = config.title;
  if (!openWindow(config.size, error)) return false;
  appFolderName_ = config.title;
  busyAverage_ = frameCap_ > 0 ? 1.0 / frameCap_ : 0;
  if (char* p = SDL_GetPrefPath(config.organisation.c_str(), config.application.c_str())) {
    prefFolder_ = p;
    SDL_free(p);
  }
  updateSizes();
  lastCounter_ = SDL_GetPerformanceCounter();
  // Gamepads are welcome but not needed: without them the game is played by touch and keys.
  // Pads already plugged in arrive as "added" events like any pad plugged in later. A pad is
  // heard while the window lacks the keyboard focus too: a player with only a pad (or a switch
  // on one) has nothing to give the window the focus with.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!padsStarted_) Log::info(std::string("No gamepads: ") + SDL_GetError());
  return true;
}

bool SdlPlatform::openWindow(Vec2i size, std::string& error) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // The page's canvas is made for the renderer's WebGL at once: asked for a plain window, SDL's
  // renderer throws the first one away and makes the window again for its context. And without a
  // depth buffer (SDL asks for one by default), which nothing 2D draws with and the browser
  // would allocate at the canvas's full size.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  flags |= SDL_WINDOW_OPENGL;
#endif
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  device_ = SdlRenderDevice::forWindow(window_, error);
#ifdef __EMSCRIPTEN__
  // Without WebGL, SDL's software renderer draws at the window's size in points and puts the
  // picture on the canvas as it is: on a canvas kept at the screen's pixels (two or three to a
  // point on a phone) it filled only its top-left corner. The canvas then keeps the points, and
  // the browser stretches it over the screen.
  if (device_ && device_->software() && (flags & SDL_WINDOW_ALLOW_HIGHDPI)) {
    device_.reset();
    SDL_DestroyWindow(window_);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
      error = SDL_GetError();
      return false;
    }
    device_ = SdlRenderDevice::forWindow(window_, error);
  }
#endif
  if (!device_) return false;
  vsync_ = device_->vsync();
  return true;
}

bool SdlPlatform::rebuildGraphics() {
  if (!window_) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // The window goes with the renderer: on a page, deleting the old GL context drops every event
  // handler on its canvas (the browser runtime releases them with the context), SDL's touch and
  // mouse ones among them, and only a new window puts them back.
  device_.reset();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  std::string error;
  if (!openWindow({std::max(1, w), std::max(1, h)}, error)) {
    Log::error("Cannot draw again after the graphics were lost: " + error);
    return false;
  }
  updateSizes();
  Log::info("Graphics rebuilt");
  return true;
}

RenderDevice* SdlPlatform::renderDevice() { return device_.get(); }

std::string SdlPlatform::systemPicturesFolder() const {
  // The desktop's pictures folder: $XDG_PICTURES_DIR when the session exports it, else
  // ~/Pictures when that exists. A folder named after the game keeps its photos together.
  std::string base;
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && xdg[0] == '/') base = xdg;
  if (base.empty())
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
      std::error_code ec;
      const std::string pictures = std::string(home) + "/Pictures";
      if (std::filesystem::is_directory(pictures, ec)) base = pictures;
    }
  if (base.empty()) return {};
  return base + "/" + appFolderName_;
}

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

bool SdlPlatform::resting() const {
  if (restCap_ <= 0 || !device_ || !lastCounter_) return false;
  const unsigned long long now = SDL_GetPerformanceCounter();
  if (lastInput_ && (lastInput_ >= now || static_cast<double>(now - lastInput_) < static_cast<double>(SDL_GetPerformanceFrequency())))
    return false;  // input within the last second
  // A small change is ambient motion; a large one (a drive, a fade, a slide) keeps the full rate.
  const long long screen = static_cast<long long>(drawable_.x) * drawable_.y;
  return device_->lastPresentSkipped() || device_->lastRedrawnPixels() * 8 <= screen;
}

bool SdlPlatform::frameCapActive() const {
  if (frameCap_ <= 0) return false;
  // A vsync that really waits makes frames last about a display refresh; one that returns at
  // once (some drivers, or a screen faster than the cap) leaves the pacing to the cap.
  return !vsync_ || busyAverage_ < 0.9 / frameCap_;
}

float SdlPlatform::frameDelta() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  unsigned long long now = SDL_GetPerformanceCounter();
  if (lastCounter_) {
    const double busy = static_cast<double>(now - lastCounter_) / freq;
    // A frame left out by the device did not wait for the display: the cap paces it.
    const bool skipped = device_ && device_->lastPresentSkipped();
    if (!skipped) busyAverage_ += (busy - busyAverage_) * 0.1;
    if (resting()) {
      // At rest the beat is the rest rate's, whatever paces the display; an input event ends
      // the wait (it stays queued for the frame).
      const auto period = static_cast<unsigned long long>(freq / restCap_);
      if (!nextFrame_ || now > nextFrame_ + period) nextFrame_ = now;
      bool woken = false;
      if (now < nextFrame_) {
#ifndef __EMSCRIPTEN__
        const int ms = static_cast<int>(static_cast<double>(nextFrame_ - now) * 1000.0 / freq);
        woken = ms > 0 && SDL_WaitEventTimeout(nullptr, ms) == 1;
#endif
        now = SDL_GetPerformanceCounter();
      }
      // Woken by an event: this frame runs now and the next one starts a beat of its own.
      nextFrame_ = woken && now < nextFrame_ ? 0 : nextFrame_ + period;
    } else if (frameCap_ > 0 && (skipped || frameCapActive())) {
      // Frames start on a steady beat; a frame that ran late starts the beat again.
      const auto period = static_cast<unsigned long long>(freq / frameCap_);
      if (!nextFrame_ || now > nextFrame_ + period) nextFrame_ = now;
      if (now < nextFrame_) {
#ifndef __EMSCRIPTEN__
        // (A page has no frame cap and never waits: the browser's animation frames pace it.)
        std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(nextFrame_ - now) / freq));
#endif
        now = SDL_GetPerformanceCounter();
      }
      nextFrame_ += period;
    }
  }
  const double dt = lastCounter_ ? static_cast<double>(now - lastCounter_) / freq : 1.0 / 60;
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
    case SDL_KEYUP: {
      if (e.key.repeat) return false;
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        if (e.type == SDL_KEYUP) return false;
        out = InputEvent{InputEvent::Back, 0, {}};
        return true;
      }
      std::string name = keyName(e.key.keysym.sym);
      if (!validInputName(name)) return false;
      out = InputEvent{e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp, 0, {}, std::move(name)};
      return true;
    }
    case SDL_QUIT:
      out = InputEvent{InputEvent::Quit, 0, {}};
      return true;
    default:
      return false;
  }
}

bool SdlPlatform::translatePad(const SDL_Event& e, std::vector<InputEvent>& out) {
  auto press = [&](Pad& pad, const std::string& name, bool down) {
    auto it = std::find(pad.held.begin(), pad.held.end(), name);
    if (down == (it != pad.held.end())) return;  // no change
    if (down)
      pad.held.push_back(name);
    else
      pad.held.erase(it);
    out.push_back(InputEvent{down ? InputEvent::PadDown : InputEvent::PadUp, 0, {}, name});
  };
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        Log::warning(std::string("Cannot open a gamepad: ") + SDL_GetError());
        return true;
      }
      const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (pads_.count(id)) {
        SDL_GameControllerClose(c);  // opened twice: SDL counts the opens
        return true;
      }
      pads_[id].controller = c;
      const char* name = SDL_GameControllerName(c);
      Log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return true;
      for (const std::string& name : std::vector<std::string>(it->second.held)) press(it->second, name, false);
      SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
      pads_.erase(it);
      Log::info("Gamepad disconnected");
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(e.cbutton.which);
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (it == pads_.end() || !name || !validInputName(name)) return true;
      press(it->second, name, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads_.find(e.caxis.which);
      if (it == pads_.end()) return true;
      const char* neg = nullptr;
      const char* pos = nullptr;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) neg = "stickleft", pos = "stickright";
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) neg = "stickup", pos = "stickdown";  // y grows downwards
      if (!neg) return true;
      // Past half way presses, back under a third lets go: a stick resting near a threshold
      // does not flicker.
      const int v = e.caxis.value;
      Pad& pad = it->second;
      auto held = [&](const char* n) { return std::find(pad.held.begin(), pad.held.end(), n) != pad.held.end(); };
      for (auto [name, sign] : {std::pair{neg, -1}, std::pair{pos, 1}}) {
        const int along = v * sign;
        if (along > 16384) press(pad, name, true);
        else if (along < 10923 && held(name)) press(pad, name, false);
      }
      return true;
    }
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
  // A listener may let itself or another go while it runs: walk a copy of the ids.
  std::vector<int> ids;
  for (auto& l : lifecycle_) ids.push_back(l.id);
  for (int id : ids)
    for (auto& l : lifecycle_)
      if (l.id == id) {
        auto fn = l.fn;
        fn(background);
        break;
      }
}

void SdlPlatform::collectAudioDevice() {
  if (!audioOpening_.valid() || audioOpening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  audio_ = takeAudioDevice(audioOpening_.get());
  if (audio_ && paused()) audio_->pauseAll();
}

void SdlPlatform::setPaused(bool hidden, bool background) {
  const bool was = paused();
  hidden_ = hidden;
  background_ = background;
  if (was != paused()) enterBackground(paused());
}

bool SdlPlatform::handleLifecycle(const SDL_Event& e) {
  if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) {
    setPaused(hidden_, true);
    return true;
  }
  if (e.type == SDL_APP_DIDENTERFOREGROUND) {
    setPaused(hidden_, false);
    return true;
  }
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
    // The kept picture is gone with the driver's textures: the next frame is drawn whole.
    if (device_) device_->invalidate();
    return true;
  }
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      setPaused(true, background_);
      return true;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_EXPOSED:
      setPaused(false, background_);
      if (device_) device_->invalidate();
      return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      updateSizes();
      if (device_) device_->invalidate();
      return true;
    default:
      return false;
  }
}

void SdlPlatform::handle(const SDL_Event& e, Input& input) {
  if (handleLifecycle(e)) return;
  padEvents_.clear();
  if (translatePad(e, padEvents_)) {
    if (!padEvents_.empty()) lastInput_ = SDL_GetPerformanceCounter();
    for (const InputEvent& p : padEvents_) input.queue(p);
    return;
  }
  InputEvent ie;
  if (translate(e, ie)) {
    lastInput_ = SDL_GetPerformanceCounter();
    input.queue(ie);
    if (ie.type == InputEvent::Quit) quit_ = true;
  }
}

void SdlPlatform::pumpEvents(Input& input) {
  collectAudioDevice();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, input);
  if (endFlag_ && *endFlag_) quit_ = true;
#ifdef __EMSCRIPTEN__
  // A page cannot wait inside a frame (nothing else would run, not even the event that wakes
  // it): the browser itself stops calling a hidden page's frames. The time away is not played.
  pageCovers_ = engine_page_covers() != 0;
  // A restored context has none of the old one's textures, shaders or buffers.
  if (engine_graphics_restored()) rebuildGraphics();
  if (paused()) {
    wasPaused_ = true;
  } else if (wasPaused_) {
    wasPaused_ = false;
    lastCounter_ = SDL_GetPerformanceCounter();
  }
#else
  if (paused() && !quit_) {
    // Asleep until shown again: no frames, no time, no sound.
    while (paused() && !quit_) {
      if (SDL_WaitEventTimeout(&e, 250)) handle(e, input);
      if (endFlag_ && *endFlag_) quit_ = true;
    }
    lastCounter_ = SDL_GetPerformanceCounter();
    nextFrame_ = 0;
  }
#endif
  input.setScreenHeight(static_cast<float>(drawable_.y));
  input.update();
}

void SdlPlatform::offerSavedPicture(const std::string& path) {
#ifdef __EMSCRIPTEN__
  if (!engine_offer_download(path.c_str())) Log::warning("Cannot offer the picture '" + path + "' as a download");
#else
  (void)path;  // the file is in the player's own pictures folder
#endif
}

bool SdlPlatform::openUrl(const std::string& url) {
  const auto colon = url.find(':');
  const bool control = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  if (url.empty() || control || colon == std::string::npos || colon == 0) {
    Log::error("Refusing to open link '" + url + "'");
    return false;
  }
#ifdef __EMSCRIPTEN__
  const int opened = engine_open_tab(url.c_str());
  if (!opened) Log::warning("Cannot open link: the browser refused a new tab");
  return opened != 0;
#else
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::warning(std::string("Cannot open link: ") + SDL_GetError());
    return false;
  }
  return true;
#endif
}

std::vector<std::string> SdlPlatform::preferredLanguages() const {
  std::vector<std::string> out;
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return out;
  for (const SDL_Locale* l = list; l->language; ++l)
    out.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : ""));
  SDL_free(list);
  return out;
}

bool SdlPlatform::internetReachable() const {
  if (online_) return *online_;
#ifdef __EMSCRIPTEN__
  return engine_browser_online() != 0;
#else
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
#endif
}

void SdlPlatform::setSleepTimeout(int seconds) {
  Platform::setSleepTimeout(seconds);
  if (seconds < 0)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

Registration SdlPlatform::addLifecycleListener(std::function<void(bool background)> fn) {
  const int id = nextListenerId_++;
  lifecycle_.push_back({id, std::move(fn)});
  return Registration([this, id, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    std::erase_if(lifecycle_, [id](const LifecycleListener& l) { return l.id == id; });
  });
}

}  // namespace engine
