// The platform with no window: fixed time step, scripted input by frame number, a switch for
// reachability, and a record of the links it was asked to open. Rendering is optional: a render
// device (the offscreen one) can be attached for screenshots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(Vec2i size = {1280, 720}, float step = 1.0f / 60.0f) : size_(size), step_(step) {}

  const char* name() const override { return "headless"; }
  void pumpEvents(Input& input) override;
  float frameDelta() override { return step_; }
  Vec2i screenSize() const override { return size_; }
  float screenDpi() const override { return dpi_; }
  bool gameInView() const override { return inView_; }
  Rect safeArea() const override {
    const Rect whole = Platform::safeArea();
    return {whole.x + insets_.x, whole.y + insets_.y, whole.w - insets_.x - insets_.w, whole.h - insets_.y - insets_.h};
  }
  RenderDevice* renderDevice() override { return render_.get(); }
  ImageDecoder* imageDecoder() override { return images_.get(); }
  TextRasterizer* textRasterizer() override { return text_.get(); }
  AudioDevice* audioDevice() override { return audio_.get(); }
  std::string preferenceFolder() const override { return prefFolder_; }
  std::vector<std::string> preferredLanguages() const override { return languages_; }
  bool openUrl(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
  bool internetReachable() const override { return online_; }
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }

  // --- Test and tool controls -----------------------------------------------------------------
  void setScreenSize(Vec2i s) { size_ = s; }
  void setStep(float s) { step_ = s; }
  void setDpi(float d) { dpi_ = d; }
  /// Pixels cut away from the screen's left, bottom, right and top edges (a notched phone).
  void setSafeAreaInsets(float left, float bottom, float right, float top) { insets_ = {left, bottom, right, top}; }
  void setOnline(bool on) { online_ = on; }
  /// The languages the device reports (none by default).
  void setPreferredLanguages(std::vector<std::string> l) { languages_ = std::move(l); }
  /// Off: as if a page of the browser's lay over the game (no question's clock runs).
  void setGameInView(bool on) { inView_ = on; }
  void setPreferenceFolder(std::string f) { prefFolder_ = std::move(f); }
  void setRenderDevice(std::shared_ptr<RenderDevice> r) { render_ = std::move(r); }
  /// Art and text for a headless run (none by default: art fails to load, text is not drawn).
  void setImageDecoder(std::shared_ptr<ImageDecoder> d) { images_ = std::move(d); }
  void setTextRasterizer(std::shared_ptr<TextRasterizer> t) { text_ = std::move(t); }
  void setAudioDevice(std::shared_ptr<AudioDevice> a) { audio_ = std::move(a); }
  /// Events for a given frame (0 = the first frame pumped).
  void schedule(const std::vector<TimedInputEvent>& events);
  void schedule(long frame, const InputEvent& e);
  /// Events for the very next frame.
  void push(const InputEvent& e) { immediate_.push_back(e); }
  long framesPumped() const { return frame_; }
  /// Every event delivered so far, with its frame (what --record writes).
  const std::vector<TimedInputEvent>& delivered() const { return delivered_; }

  std::vector<std::string> openedUrls;

 private:
  Vec2i size_;
  float step_;
  float dpi_ = 96.0f;
  Rect insets_;  // left, bottom, right, top
  bool online_ = true;
  bool inView_ = true;
  bool quit_ = false;
  std::string prefFolder_;
  std::shared_ptr<RenderDevice> render_;
  std::shared_ptr<ImageDecoder> images_;
  std::shared_ptr<TextRasterizer> text_;
  std::vector<std::string> languages_;
  std::shared_ptr<AudioDevice> audio_;
  // Sorted by frame (stable: events of one frame keep their order); next_ is the first event
  // not yet delivered, so a frame costs only its own events, however long the script.
  std::vector<TimedInputEvent> script_;
  size_t next_ = 0;
  std::vector<InputEvent> immediate_;
  std::vector<TimedInputEvent> delivered_;
  long frame_ = 0;
};

}  // namespace engine
