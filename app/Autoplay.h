// The game playing itself, for demos and long runs (`--autoplay`).
//
// It plays as a player does: it looks at what is on screen (which buttons are shown and lit,
// where the tools and the car are) and answers with the same pointer events a hand makes, queued
// into the input service before each frame. It never calls a behaviour, so everything it does
// goes through the buttons, colliders and canvases exactly as a touch would, and a session it
// plays can be recorded (`--record`) and replayed.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace app {

class Autoplay {
 public:
  /// How the player plays: a hand pointing and dragging (the default), the keyboard's arrows
  /// and Enter, a gamepad's d-pad and A, one key in scanning mode, or a hand that only taps.
  /// Whatever is not the pointer presses through the focus, and the tools work by themselves.
  enum class Hands { Pointer, Keys, Pad, Scan, Taps };
  /// The hands named as on the command line ("pointer", "keys", "pad", "scan", "taps").
  static bool handsNamed(const std::string& name, Hands& out);

  Autoplay(engine::World& world, std::uint32_t seed, Hands hands = Hands::Pointer);

  /// Queues this frame's pointer events; call before each frame.
  void beforeFrame();

  /// Loops of the game played to their end (a car cleaned and its next button pressed).
  int loopsPlayed() const { return loops_; }

 private:
  struct Step {
    int wait = 0;  ///< frames to wait before this event
    engine::InputEvent::Type type = engine::InputEvent::MouseMove;
    engine::Vec2 at;  ///< window pixels, top-left origin
    /// Not a pointer event: press what is at `at` through the focus (and with a tool, keep it
    /// pressed until its work is done); for the tapping hand, tap a tool and wait for it.
    enum Kind { Event, Press, WorkTool, TapTool } kind = Event;
    std::string tool;  ///< the tool's name (WorkTool, TapTool)
    int phase = 0, frames = 0, cooldown = 0;
  };

  // --- Looking at the screen --------------------------------------------------------------------
  /// Active object with this name whose button takes presses, with its centre in window pixels.
  bool pressableButton(const std::string& name, engine::Vec2& at) const;
  bool pressableButton(engine::Object* o, engine::Vec2& at) const;
  /// Centre of a UI object or of a world object's sprite, in window pixels.
  bool screenCentre(const engine::Object& o, engine::Vec2& at) const;
  /// A world box (sprite bounds of an object and its children) as a window rectangle.
  bool screenBox(const engine::Object& o, engine::Vec2& lo, engine::Vec2& hi) const;
  engine::Object* shown(const std::string& name) const;
  bool onScreen(engine::Vec2 at) const;

  // --- Hands --------------------------------------------------------------------------------------
  void tap(engine::Vec2 at, int waitBefore = 20);
  /// Works a tool without dragging it (the hands other than the pointer).
  void workTool(const std::string& name, engine::Vec2 at);
  /// One frame of a step that is not a pointer event; true when it is done.
  bool pressStep(Step& s);
  void key(engine::InputEvent::Type type, const std::string& name);
  bool toolDone(Step& s) const;
  /// Press at the path's first point, move through the rest (a few frames per point), release.
  void drag(const std::vector<engine::Vec2>& path, int framesPerPoint = 2);
  /// A scrubbing path over a rectangle: zig-zags with a child's wobble.
  std::vector<engine::Vec2> scrub(engine::Vec2 from, engine::Vec2 lo, engine::Vec2 hi, int strokes);
  void idle(int frames);
  void noteLoop() const;

  // --- Deciding, one scene at a time ------------------------------------------------------------
  void decide();
  bool answerPopups();
  void mainMenu();
  void carSelection();
  void road();
  void workshop();

  engine::World& world_;
  engine::Random random_;
  Hands hands_;
  std::string heldKey_;  // a press key still down
  std::deque<Step> plan_;
  std::string scene_;
  long frame_ = 0;
  int framesInScene_ = 0;
  int loops_ = 0;
  int arrowTaps_ = 0;
  bool sceneDone_ = false;
  bool photoTaken_ = false;
  int tyreTurn_ = 0;
};

}  // namespace app
