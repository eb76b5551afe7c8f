// The focus: for a player who cannot point or drag, one pressable thing on screen at a time is
// marked by a thick ring, and keys, a gamepad or a single switch move it and press it.
//
// Targets are gathered when they are needed (the ring is shown, or a key asks): every UI button
// that takes presses and is the topmost press target at its own centre (a popup over the menu
// hides the menu's buttons), and whatever was registered with add() (things in the world, a
// full-screen ad's close control). An exclusive registration that is pressable hides every
// other target.
//
// Keys: the arrows, a pad's d-pad or its left stick move the focus to the nearest target in that
// direction; Enter, Space or the pad's A press it (down with the key, up with the key); the
// first key or pad input only shows the ring, and a hand's press on the screen hides it. In each
// new scene it starts on the target nearest the middle of the screen; when the focused thing
// goes away (a popup closes), the target nearest where it was takes the focus. With
// scanning on, the focus steps through the targets by itself (top to bottom, left to right) every
// few seconds, and any one key or pad button (but the back key and B) is the switch that presses.
//
// A press of a UI button is made by the virtual pointer at the button's centre, so it goes
// through the same paths (and guards) as a finger's. The virtual pointer is also lent to others
// (a tool working by itself): holdPointer() / releasePointer(). A hand's press while it is held
// takes the screen back: the virtual press ends and that first touch is swallowed.
//
// Runs in the Focus slot of the frame (after the platform's events, before the pointer routing);
// the ring is queued in the GUI pass, above everything (full-screen ads included).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"

namespace engine {

class Input;

class Focus : public Service {
 public:
  explicit Focus(World& world);
  ~Focus() override;

  /// Something pressable that the UI does not know.
  struct Pressable {
    /// Its rectangle on screen (pixels, bottom-left origin) now; false when it cannot be
    /// pressed now (hidden, switched off, on its way somewhere).
    std::function<bool(Rect&)> where;
    /// What a press does: called with true when the key goes down and false when it comes up.
    /// Unset: the virtual pointer presses the rectangle's centre, like a finger.
    std::function<void(bool down)> press;
    /// While pressable, the only target (it covers everything else).
    bool exclusive = false;
  };
  /// Registers `p` for `owner` (what the focus holds while on it; may be null). Ends with the
  /// returned handle.
  [[nodiscard]] Registration add(Object* owner, Pressable p);

  struct Target {
    Ref<Object> object;
    Rect screen;
    int registration = 0;  ///< 0: a UI button
  };
  /// The targets as last gathered (see refresh()).
  const std::vector<Target>& targets() const { return targets_; }
  /// Gathers the targets now (done by the frame while they are needed).
  void refresh();

  /// The ring is shown.
  bool visible() const { return visible_; }
  /// What the focus holds (nullptr when it is hidden or on a registration without an owner).
  Object* focused() const;
  /// The focused target's rectangle; false when nothing is focused.
  bool focusedRect(Rect& out) const;
  /// Shows the ring on `o` (when it is a target).
  bool focus(Object* o);
  /// The target a direction key would move the focus to (screen direction, y up); nullptr
  /// when there is none that way.
  const Target* neighbour(Vec2 dir) const;
  /// The focus is being pressed (a key holds it down).
  bool pressing() const { return !pressKey_.empty(); }

  // --- Settings ------------------------------------------------------------------------------
  /// Seconds per step of scanning; 0 turns scanning off.
  void setScanInterval(float seconds);
  float scanInterval() const { return scanInterval_; }
  bool scanning() const { return scanInterval_ > 0; }
  /// The ring stands still (no pulse) when motion is reduced.
  void setReducedMotion(bool on) { reducedMotion_ = on; }

  // --- The virtual pointer, lent to others -----------------------------------------------------
  /// Presses (first call) or moves the virtual pointer to a screen point; from the next frame.
  void holdPointer(Vec2 screenPos);
  void releasePointer();
  /// Held, and not taken back by a hand since.
  bool pointerHeld() const { return pointerHeld_; }
  /// Counts the hands' presses that took the screen back from the virtual pointer.
  int handTakeovers() const { return handTakeovers_; }

  /// The step of the focus through the targets in scanning order (for tests and players).
  void stepScan();

 private:
  void frame();
  void queueRing();
  void move(Vec2 dir);
  void beginPress(const std::string& key);
  void endPress();
  int indexOfFocus() const;
  void keepFocusOnATarget();
  bool anyDown(Input& in, std::initializer_list<const char*> keys, std::initializer_list<const char*> pads) const;
  std::string switchDown(Input& in) const;
  bool heldStill(Input& in, const std::string& key) const;

  struct Entry {
    int id;
    Ref<Object> owner;
    bool hasOwner;
    Pressable p;
  };
  World& world_;
  std::shared_ptr<Focus*> self_;  // a handle outliving the service reads null after it
  std::vector<Entry> entries_;
  int nextId_ = 1;
  std::vector<Target> targets_;
  Registration hook_, ringHook_;

  Ref<Object> focused_;
  int focusedRegistration_ = 0;
  Rect lastRect_;
  bool hasLastRect_ = false;
  bool visible_ = false;
  std::string scene_;  // the scene the focus was last in

  std::string pressKey_;  // the key holding the press ("key:space", "pad:a"); empty: none
  int pressRegistration_ = 0;
  bool pressByPointer_ = false;

  bool pointerHeld_ = false;
  Vec2 pointerPos_;
  int handTakeovers_ = 0;

  float scanInterval_ = 0;
  float scanClock_ = 0;
  bool reducedMotion_ = false;
  float clock_ = 0;
};

}  // namespace engine
