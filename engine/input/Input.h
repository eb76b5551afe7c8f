// Per-frame input state: touches, the primary mouse button, the back key.
//
// Positions in the state are screen pixels with the origin at the bottom-left (y up), the
// convention of the camera's screen <-> world conversion. Incoming events use window pixels from
// the top-left; the state converts them with the current screen height.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       ///< bottom-left origin
  Vec2 deltaPosition;  ///< movement since the last frame
};

/// One raw input event as a platform (or a replay file) delivers it.
struct InputEvent {
  enum Type { MouseDown, MouseMove, MouseUp, TouchDown, TouchMove, TouchUp, Back, Quit, KeyDown, KeyUp, PadDown, PadUp };
  Type type = MouseMove;
  int finger = 0;
  Vec2 position;  ///< window pixels, top-left origin
  /// A key's or a gamepad button's name: lower case letters, digits and '-' ("return", "left",
  /// "a"; on a pad "a", "b", "dpleft", "stickup", ...).
  std::string name;
};

/// A valid key or button name (see InputEvent::name): 1 to 32 of a-z, 0-9 and '-'.
bool validInputName(const std::string& name);

class Input : public Service {
 public:
  explicit Input(World&) {
    // Room for a busy frame of events in each of the lists that trade places, made once.
    for (auto* v : {&queued_, &processing_, &later_}) v->reserve(64);
  }
  Input() = default;

  // --- State of the current frame -------------------------------------------------------------
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }

  Vec2 mousePosition() const { return mousePosition_; }
  /// Primary button held (the press frame included).
  bool mouseButton() const { return mouseHeld_; }
  /// Went down this frame.
  bool mouseButtonDown() const { return mouseDown_; }
  /// Went up this frame.
  bool mouseButtonUp() const { return mouseUp_; }
  /// The back key (Escape, the mobile back button) was pressed this frame.
  bool backPressed() const { return back_; }
  /// A quit was requested (window closed, or a replayed quit).
  bool quitRequested() const { return quit_; }

  /// Keys and gamepad buttons by name: went down this frame, held (the press frame included),
  /// went up this frame. A pad's B is also the back key. An up in the frame of its down is kept
  /// for the next frame, so a quick press is seen as a press and a release.
  bool keyDown(const std::string& name) const { return keys_.went(name, true); }
  bool keyHeld(const std::string& name) const { return keys_.isHeld(name); }
  bool keyUp(const std::string& name) const { return keys_.went(name, false); }
  bool padDown(const std::string& name) const { return pads_.went(name, true); }
  bool padHeld(const std::string& name) const { return pads_.isHeld(name); }
  bool padUp(const std::string& name) const { return pads_.went(name, false); }
  /// Any key or pad button went down this frame.
  bool anyButtonDown() const { return !keys_.down.empty() || !pads_.down.empty(); }
  /// Any key or pad button is held.
  bool anyButtonHeld() const { return !keys_.held.empty() || !pads_.held.empty(); }
  /// A hand pressed the screen this frame (a mouse press or a finger landing), not the virtual
  /// pointer.
  bool handPressed() const { return handPressed_; }

  /// A pointer that no hand holds (a key pressing the focused button, a tool working by itself)
  /// takes the mouse's place for this frame, after update(): it presses, stays held or releases
  /// at `screenPos` (bottom-left origin) as `held` changes. The mouse's own state comes back
  /// the frame after the release.
  void driveVirtualPointer(bool held, Vec2 screenPos);
  bool virtualPointerHeld() const { return virtualHeld_; }

  /// Only the first finger is reported when off.
  bool multiTouchEnabled = true;
  /// The first touch also drives the primary mouse button and position (phones have no mouse).
  bool simulateMouseWithTouches = true;

  // --- Feeding --------------------------------------------------------------------------------
  void setScreenHeight(float h) { screenHeight_ = h; }
  float screenHeight() const { return screenHeight_; }
  /// Queues an event for the next update().
  void queue(const InputEvent& e) {
    if (tap) tap(e);
    queued_.push_back(e);
  }
  /// Sees every event as it is queued (recording a session with --record).
  std::function<void(const InputEvent&)> tap;
  /// Builds this frame's state from the queued events. An up that arrives in the same frame as
  /// its down is kept for the next frame, so a quick tap is seen as a press and a release.
  void update();
  /// Events waiting for a later update() (an up held back after its down).
  size_t queuedCount() const { return queued_.size(); }
  /// Hides this frame's pointer and back key from everything that reads the input after the
  /// caller (a full-screen overlay that owns them): no touches, no mouse press or release, no
  /// back. Presses in progress end without a release; their later events are ignored.
  void swallow();

 private:
  Vec2 toScreen(Vec2 windowPos) const { return {windowPos.x, screenHeight_ - windowPos.y}; }
  Touch* findTouch(int finger);

  struct Buttons {
    std::vector<std::string> held, down, up;
    bool went(const std::string& n, bool wentDown) const;
    bool isHeld(const std::string& n) const;
    /// False when the event must wait for the next frame (an up in its down's frame).
    bool take(const std::string& n, bool press);
  };
  Buttons keys_, pads_;
  bool handPressed_ = false;
  bool virtualHeld_ = false;

  std::vector<Touch> touches_;
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> processing_, later_;  // of the frame being taken in
  Vec2 mousePosition_;
  bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
  bool back_ = false, quit_ = false;
  bool realMouseSeen_ = false;
  int mouseFinger_ = -1;  // finger that drives the simulated mouse
  float screenHeight_ = 720;
};

}  // namespace engine
