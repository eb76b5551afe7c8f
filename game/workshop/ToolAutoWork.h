// A workshop tool that works by itself, for a child who cannot drag: pressed through the focus
// (a key, a gamepad, a switch) or tapped by a finger (pressed and let go without moving), the
// tool travels to the car and goes back and forth over what it works (the body, or the tyre that
// is due) until its activity ends; the praise and the next step follow as for a hand.
//
// It works through the virtual pointer, which presses the tool where it rests and carries it:
// the tool, the canvas and the watchers see the same pointer a hand would make. A press by key
// lasts while the key is held, or (a grown-up's setting) from one press to the next; a tap lasts
// until the activity ends. A hand's new press stops it at once (the hand takes the tool).
//
// The workshop adds one to each of its tools.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Registration.h"

class ToolAutoWork : public engine::Behaviour {
 public:
  /// Seconds for one stroke across what the tool works.
  float strokeSeconds = 0.45f;
  /// Strokes per pass over the body (a tyre takes fewer).
  int bodyStrokes = 7;
  int tyreStrokes = 5;

  /// Working now (the virtual pointer carries the tool).
  bool working() const { return state_ == State::Working; }
  /// Asked to work and waiting for the tool to rest where it can be picked up.
  bool waiting() const { return state_ == State::Waiting; }

  /// A press by the focus: down, then up (see the top of this file).
  void press(bool down);
  /// Starts as a tap does: until the activity ends.
  void startUntilDone();
  void stop();

  void onBuilt() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  void onPointerDown() override;
  void onPointerUp() override;

  static void reflect(engine::Fields<ToolAutoWork>& f) {
    f.field("strokeSeconds", &ToolAutoWork::strokeSeconds)
        .field("bodyStrokes", &ToolAutoWork::bodyStrokes)
        .field("tyreStrokes", &ToolAutoWork::tyreStrokes);
  }

 private:
  enum class State { Idle, Waiting, Working };
  enum class Source { Key, Toggle, Tap };
  bool atRest() const;
  bool screenRect(engine::Rect& out) const;
  /// The working area on screen (bottom-left origin) and its strokes; false without a car.
  bool workArea(engine::Vec2& lo, engine::Vec2& hi, int& strokes) const;
  engine::Vec2 toolOnScreen() const;
  engine::Vec2 pathPoint(float t) const;

  State state_ = State::Idle;
  Source source_ = Source::Key;
  bool keyHeld_ = false;
  float clock_ = 0;
  int framesPressed_ = 0;
  bool pickedUp_ = false;
  bool wasAtRest_ = false;
  engine::Vec2 from_, lo_, hi_;
  int strokes_ = 1;
  engine::Vec2 handDown_;
  bool handPress_ = false;
  engine::Registration focusTarget_;
};
