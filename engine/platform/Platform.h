// What the engine needs from the device: events, frame time, screen, drawing and sound devices,
// image decoding and text rasterising, preferences folder, links, reachability, quitting,
// screen sleep. The SDL platform is the real
// one; the headless platform runs the same game with no window for tests and tools.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Input;
class RenderDevice;
class AudioDevice;
class ImageDecoder;
class TextRasterizer;

class Platform {
 public:
  virtual ~Platform() = default;
  virtual const char* name() const = 0;

  /// Moves what happened since the last call into `input` (events, screen height) and calls
  /// input.update(). Called once per frame, in the input stage.
  virtual void pumpEvents(Input& input) = 0;
  /// Real seconds that the coming frame covers (a fixed step when headless).
  virtual float frameDelta() = 0;
  /// Drawable size in pixels.
  virtual Vec2i screenSize() const = 0;
  /// The part of the screen that controls may use (clear of notches, rounded corners and system
  /// bars), in pixels with a bottom-left origin. The whole screen where nothing is cut away.
  virtual Rect safeArea() const {
    const Vec2i s = screenSize();
    return {0, 0, static_cast<float>(s.x), static_cast<float>(s.y)};
  }
  /// The player can see the game: false while a window is hidden, or while a page of the
  /// browser's own (its start screen) lies over the canvas.
  virtual bool gameInView() const { return true; }
  /// Dots per inch of the screen (for sizing touch targets).
  virtual float screenDpi() const { return 96.0f; }

  /// nullptr when nothing is drawn.
  virtual RenderDevice* renderDevice() { return nullptr; }
  /// nullptr when there is no sound device: the game goes on muted.
  virtual AudioDevice* audioDevice() { return nullptr; }
  /// Reads and writes image files; nullptr when art cannot be loaded (it is then reported).
  virtual ImageDecoder* imageDecoder() { return nullptr; }
  /// Draws text into pixels; nullptr when no text is drawn.
  virtual TextRasterizer* textRasterizer() { return nullptr; }

  /// The user's languages, most wanted first, as locale names ("de-AT", "en"); empty when the
  /// platform does not say.
  virtual std::vector<std::string> preferredLanguages() const { return {}; }

  /// Folder of the preferences file.
  virtual std::string preferenceFolder() const = 0;
  /// Folder where pictures the player saves go (created on first save). Set by the app
  /// (`--photos`); otherwise the user's pictures folder when the platform knows one, else a
  /// "photos" folder beside the preferences.
  std::string picturesFolder() const;
  void setPicturesFolder(std::string folder) { picturesFolder_ = std::move(folder); }
  /// A picture the player saved (a file in picturesFolder()) is given to the device's owner
  /// where the folder is not theirs to open: in a browser the page's files are gone after a
  /// reload, so the picture is offered as a download. Nothing to do on a desktop.
  virtual void offerSavedPicture(const std::string& path) { (void)path; }
  /// Opens a link in the browser or the store app. True when an opener was launched (which
  /// does not prove the page opened).
  virtual bool openUrl(const std::string& url) = 0;
  /// Whether the device can reach the internet.
  virtual bool internetReachable() const = 0;
  /// Asks the program to end after the current frame.
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  /// Screen sleep time-out in seconds; negative means never sleep.
  virtual void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
  int sleepTimeout() const { return sleepTimeout_; }

 protected:
  /// The device's own pictures folder ("" when it has none).
  virtual std::string systemPicturesFolder() const { return {}; }

 private:
  int sleepTimeout_ = -2;  // the system's own setting
  std::string picturesFolder_;
};

}  // namespace engine
