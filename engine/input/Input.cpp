/*
 * Turns queued raw events into the state that the getters report for one frame. update() resets
 * the one-frame flags, then replays the queue in order; an event that would undo a press or
 * release already recorded in this frame goes back to the queue with everything behind it. Keys
 * and pad buttons follow the same rule through Buttons::take(). driveVirtualPointer() and
 * swallow() overwrite the result, so they belong after update() in a frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

bool validInputName(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

bool Input::Buttons::went(const std::string& n, bool wentDown) const {
  const auto& list = wentDown ? down : up;
  return std::find(list.begin(), list.end(), n) != list.end();
}

bool Input::Buttons::isHeld(const std::string& n) const { return std::find(held.begin(), held.end(), n) != held.end(); }

// A false return leaves the lists untouched, so the same event can be offered again next frame.
// With "a" held, an up and a down in one frame give the release now and the press a frame later. A
// repeated down of a held key is accepted but adds no second entry to `down`.
bool Input::Buttons::take(const std::string& n, bool press) {
  if (press) {
    if (went(n, false)) return false;  // released and pressed again in one frame
    if (!isHeld(n)) {
      held.push_back(n);
      down.push_back(n);
    }
    return true;
  }
  if (went(n, true)) return false;  // pressed this frame: release next frame
  auto it = std::find(held.begin(), held.end(), n);
  if (it == held.end()) return true;  // never seen going down (held before the game started)
  held.erase(it);
  up.push_back(n);
  return true;
}

// The pointer goes into touches_, so it is good only until that vector grows or shrinks.
Touch* Input::findTouch(int finger) {
  for (auto& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Input::update() {
  // Touches that ended last frame go; the rest are stationary until an event says otherwise.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                 touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // mouseHeld_ and quit_ are not reset here: the button stays held across frames, and a quit
  // request stays set.
  mouseDown_ = mouseUp_ = false;
  back_ = false;
  handPressed_ = false;
  for (Buttons* b : {&keys_, &pads_}) {
    b->down.clear();
    b->up.clear();
  }
  if (virtualHeld_) {
    // The virtual pointer owns the mouse until its owner lets go; a hand's press takes it back.
    mouseHeld_ = false;
  }

  // The three lists keep their storage from frame to frame.
  std::vector<InputEvent>& events = processing_;
  events.clear();
  std::swap(events, queued_);
  std::vector<InputEvent>& later = later_;
  later.clear();
  bool deferRest = false;
  for (const InputEvent& e : events) {
    // Once one event waits, the rest wait too, whatever their type; otherwise a later move or
    // press could overtake the release before it.
    if (deferRest) {
      later.push_back(e);
      continue;
    }
    // Flips y with the height of this frame: at 720, window y 100 becomes 620. A postponed event
    // keeps its raw position and is converted again.
    Vec2 p = toScreen(e.position);
    switch (e.type) {
      case InputEvent::MouseDown:
        if (mouseUp_) {  // released and pressed again in one frame: keep the press for later
          later.push_back(e);
          deferRest = true;
          break;
        }
        realMouseSeen_ = true;
        mouseHeld_ = true;
        mouseDown_ = true;
        handPressed_ = true;
        mousePosition_ = p;
        break;
      case InputEvent::MouseMove:
        realMouseSeen_ = true;
        mousePosition_ = p;
        break;
      case InputEvent::MouseUp:
        if (mouseDown_) {  // pressed this frame: release next frame
          later.push_back(e);
          deferRest = true;
          break;
        }
        mousePosition_ = p;
        // An up without a held button, as after swallow(), moves the pointer but reports no
        // release.
        if (mouseHeld_) mouseUp_ = true;
        mouseHeld_ = false;
        break;
      case InputEvent::TouchDown: {
        if (!multiTouchEnabled && !touches_.empty() && !findTouch(e.finger)) break;
        Touch* t = findTouch(e.finger);
        if (t && t->phase == TouchPhase::Ended) {
          later.push_back(e);
          deferRest = true;
          break;
        }
        if (!t) {
          touches_.push_back({});
          t = &touches_.back();
        }
        *t = Touch{e.finger, TouchPhase::Began, p, {}};
        handPressed_ = true;
        // Only one finger drives the mouse. A second one landing meanwhile does not take over, not
        // even when the first lifts.
        if (simulateMouseWithTouches && mouseFinger_ < 0 && !mouseHeld_) {
          mouseFinger_ = e.finger;
          mouseHeld_ = mouseDown_ = true;
          mousePosition_ = p;
        }
        break;
      }
      case InputEvent::TouchMove: {
        Touch* t = findTouch(e.finger);
        if (!t || t->phase == TouchPhase::Ended) break;
        // Adds up over the frame: moves from x 10 to 14 to 20 leave a delta of 10.
        t->deltaPosition = t->deltaPosition + (p - t->position);
        t->position = p;
        // A finger that lands and moves in one frame stays Began, so its landing is not lost.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        if (e.finger == mouseFinger_) mousePosition_ = p;
        break;
      }
      case InputEvent::TouchUp: {
        Touch* t = findTouch(e.finger);
        if (!t) break;
        if (t->phase == TouchPhase::Began) {  // began this frame: end next frame
          later.push_back(e);
          deferRest = true;
          break;
        }
        t->deltaPosition = t->deltaPosition + (p - t->position);
        t->position = p;
        t->phase = TouchPhase::Ended;
        if (e.finger == mouseFinger_) {
          mouseFinger_ = -1;
          mousePosition_ = p;
          if (mouseHeld_) mouseUp_ = true;
          mouseHeld_ = false;
        }
        break;
      }
      case InputEvent::Back: back_ = true; break;
      case InputEvent::Quit: quit_ = true; break;
      case InputEvent::KeyDown:
      case InputEvent::KeyUp:
      case InputEvent::PadDown:
      case InputEvent::PadUp: {
        const bool press = e.type == InputEvent::KeyDown || e.type == InputEvent::PadDown;
        const bool pad = e.type == InputEvent::PadDown || e.type == InputEvent::PadUp;
        if (!(pad ? pads_ : keys_).take(e.name, press)) {
          later.push_back(e);
          deferRest = true;
          break;
        }
        if (pad && press && e.name == "b") back_ = true;
        break;
      }
    }
  }
  // Postponed events become the start of the queue, ahead of what is queued before the next
  // update().
  queued_.clear();
  std::swap(queued_, later);
  events.clear();
}

// Press and release are set only when `held` changes: calls with true, true, false over three
// frames give press, held, release. False with nothing held returns early and leaves the real
// mouse's state alone.
void Input::driveVirtualPointer(bool held, Vec2 screenPos) {
  if (held) {
    if (!virtualHeld_) mouseDown_ = true;
    mouseUp_ = false;
  } else {
    if (!virtualHeld_) return;
    mouseDown_ = false;
    mouseUp_ = true;
  }
  virtualHeld_ = held;
  mouseHeld_ = held;
  mousePosition_ = screenPos;
}

// With the touches forgotten, later moves and ups of those fingers find no entry and are dropped.
// Keys, pad buttons, quit_ and queued events are kept.
void Input::swallow() {
  touches_.clear();
  mouseFinger_ = -1;
  mouseHeld_ = mouseDown_ = mouseUp_ = false;
  back_ = false;
}

}  // namespace engine
