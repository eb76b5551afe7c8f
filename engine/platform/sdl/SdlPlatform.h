// The real platform on SDL2: a resizable, high-DPI aware window with its renderer, events mapped
// to engine::InputEvent (each press counted once), frame timing, the per-user preference folder,
// links, reachability, screen saver and the app lifecycle.
#pragma once

#include <csignal>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/core/Registration.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlAudioDevice.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlRenderDevice;

class SdlPlatform : public Platform {
 public:
  struct Config {
    std::string title = "Game";
    Vec2i size{1280, 720};  ///< window size in points
    /// Names of the per-user preference folder (SDL_GetPrefPath).
    std::string organisation = "engine";
    std::string application = "game";
    /// Frames per second at most when the display does not pace the frames itself (no vsync,
    /// or a vsync that does not wait); 0: no cap.
    int frameCap = 60;
    /// Frames per second while the game is at rest: no input for a second and the last frame
    /// changed little of the picture (a pulse, a bob) or nothing. Input ends the rest at once:
    /// it wakes the wait. 0 (or not below the cap): no rest rate.
    int restCap = 20;
  };

  /// open()'s error when SDL found no display and fell back to a driver that shows nothing.
  static constexpr const char* kNoDisplay = "no display";

  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  /// Starts SDL video, opens the window and its renderer. False with a message on failure
  /// (kNoDisplay when there is no display, unless SDL_VIDEODRIVER asks for such a driver).
  bool open(const Config& config, std::string& error);

  const char* name() const override { return "sdl"; }
  /// Also where the game sleeps while its window is hidden or minimised (or the app is in the
  /// background): sound and time stand still until it is shown again or asked to quit.
  void pumpEvents(Input& input) override;
  /// Waits out the rest of the frame when the frame cap paces the frames, then measures it.
  float frameDelta() override;
  Vec2i screenSize() const override { return drawable_; }
  float screenDpi() const override;
  RenderDevice* renderDevice() override;
  AudioDevice* audioDevice() override { return audio_.get(); }
  ImageDecoder* imageDecoder() override;
  TextRasterizer* textRasterizer() override;
  std::string preferenceFolder() const override { return prefFolder_; }
  /// In a page, the picture is offered as a download; on a desktop it is where it was saved.
  void offerSavedPicture(const std::string& path) override;
  /// Hands the link to the system's opener (SDL_OpenURL, no shell; a new tab in a page). Links
  /// with control characters or without a scheme are refused.
  bool openUrl(const std::string& url) override;
  /// A network interface other than loopback is up (or the forced value).
  bool internetReachable() const override;
  /// SDL's preferred locales (the desktop's language settings; the browser's languages on the web).
  std::vector<std::string> preferredLanguages() const override;
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }
  /// A flag that a signal handler sets to end the run: read at every pump, and while the window
  /// is hidden too (the wait for it to be shown again wakes up to look).
  void setEndFlag(const volatile std::sig_atomic_t* flag) { endFlag_ = flag; }
  /// SDL cannot set a time-out: a negative value keeps the screen awake, any other lets the
  /// system's own setting apply.
  void setSleepTimeout(int seconds) override;
  /// Not while paused, nor in a page while the page's start screen covers the canvas.
  bool gameInView() const override { return !paused() && !pageCovers_; }

  void setAudioDevice(std::shared_ptr<AudioDevice> a) { audio_ = std::move(a); }
  /// A device still opening (openSdlAudioDeviceBeside): the frames run muted until it is
  /// there, and each event pump looks whether it has come.
  void setAudioDevice(std::future<AudioOpening> opening) { audioOpening_ = std::move(opening); }
  /// Whether a device given as a future is still opening.
  bool audioOpening() const { return audioOpening_.valid(); }
  /// Replaces the per-user folder from SDL_GetPrefPath (the --prefs option).
  void setPreferenceFolder(std::string f) { prefFolder_ = std::move(f); }
  /// Forces reachability (the --offline switch); nullopt asks the system.
  void setOnlineOverride(std::optional<bool> online) { online_ = online; }
  /// Called with true when the app goes to the background, false when it is back, in the order
  /// added, until the returned Registration ends. Audio is paused and resumed before these run.
  [[nodiscard]] Registration addLifecycleListener(std::function<void(bool background)> fn);

  /// Maps one SDL event to an engine event, if it is one. `pointScale` converts window points
  /// to pixels; finger ids are made small and stable per press. Keys are named by the
  /// keyboard's layout (Escape and the mobile back button are the back key).
  bool translate(const SDL_Event& e, InputEvent& out);
  /// Gamepads through the game controller API, hot-plugged: a pad that arrives is opened, one
  /// that leaves releases what it held. Buttons keep the controller's names, the left stick
  /// pressed past half way is "stickleft", "stickright", "stickup" or "stickdown" (let go below
  /// a third). Appends the engine events of one SDL event; true when it was a pad's.
  bool translatePad(const SDL_Event& e, std::vector<InputEvent>& out);
  /// Gamepads open now.
  int padCount() const { return static_cast<int>(pads_.size()); }
  void setPointScale(Vec2 s) { pointScale_ = s; }
  void setDrawableSize(Vec2i s) { drawable_ = s; }
  SDL_Window* window() const { return window_; }
  /// Whether the window is hidden or minimised, or the app is in the background.
  bool paused() const { return hidden_ || background_; }
  /// Whether frames are paced by sleeping (no working vsync).
  bool frameCapActive() const;
  /// Whether the frames run at the rest rate now.
  bool resting() const;
  /// Applies a window or app event to the pause state (true when it was one).
  bool handleLifecycle(const SDL_Event& e);
  /// Draws again after the graphics were taken away and given back (a page's WebGL context
  /// restored): a new window on the same canvas with a new renderer; every texture uploads
  /// itself to it when next drawn. False, with an error logged, when none can be made.
  bool rebuildGraphics();

 protected:
  std::string systemPicturesFolder() const override;

 private:
  /// The window and its render device (open and rebuildGraphics).
  bool openWindow(Vec2i size, std::string& error);
  void updateSizes();
  void enterBackground(bool background);
  /// Takes the device once its opening has finished.
  void collectAudioDevice();
  void setPaused(bool hidden, bool background);
  void handle(const SDL_Event& e, Input& input);
  int fingerSlot(long long sdlFinger, bool release);

  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_;
  std::shared_ptr<AudioDevice> audio_;
  std::future<AudioOpening> audioOpening_;
  std::shared_ptr<ImageDecoder> images_;
  std::shared_ptr<TextRasterizer> text_;
  Vec2i drawable_{1280, 720};
  Vec2 pointScale_{1, 1};
  std::string prefFolder_;
  std::string appFolderName_ = "game";  ///< the subfolder of the user's pictures folder
  std::string title_;
  std::optional<bool> online_;
  bool quit_ = false;
  const volatile std::sig_atomic_t* endFlag_ = nullptr;
  bool videoStarted_ = false;
  unsigned long long lastCounter_ = 0;
  int frameCap_ = 60;
  int restCap_ = 20;
  unsigned long long lastInput_ = 0;  // when the last input event came
  unsigned long long nextFrame_ = 0;  // when the next capped frame may start
  bool vsync_ = false;
  double busyAverage_ = 0;  // seconds a frame takes before any sleep of ours
  bool hidden_ = false;
  bool background_ = false;
#ifdef __EMSCRIPTEN__
  bool wasPaused_ = false;  // paused at the last pump
#endif
  bool pageCovers_ = false;  // the page's own screen over the canvas, at the last pump
  std::map<long long, int> fingers_;
  struct Pad {
    void* controller = nullptr;  // SDL_GameController
    std::vector<std::string> held;
  };
  std::map<int, Pad> pads_;  // by joystick instance id
  bool padsStarted_ = false;
  std::vector<InputEvent> padEvents_;  // of the event being handled (storage kept)
  struct LifecycleListener {
    int id;
    std::function<void(bool)> fn;
  };
  std::vector<LifecycleListener> lifecycle_;
  int nextListenerId_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
