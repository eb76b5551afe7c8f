// Text form of timed input, for replaying and recording sessions. One event per line, '#'
// starts a comment, coordinates in window pixels from the top-left:
//
//   <frame> mouse-down <x> <y>      <frame> touch-down <finger> <x> <y>
//   <frame> mouse-move <x> <y>      <frame> touch-move <finger> <x> <y>
//   <frame> mouse-up <x> <y>        <frame> touch-up <finger> <x> <y>
//   <frame> back                    <frame> quit
//   <frame> key-down <name>         <frame> pad-down <button>
//   <frame> key-up <name>           <frame> pad-up <button>
//
// Key names are the keyboard's own in lower case with '-' for spaces ("return", "space",
// "left", "keypad-enter"); pad buttons are the game controller's ("a", "b", "dpleft",
// "start") and the left stick's four directions ("stickleft", "stickup", ...).
// Frames count from 0 (the first frame run). Events of one frame keep their order.
#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct TimedInputEvent {
  long frame = 0;
  InputEvent event;
};

/// Parses a script. On error returns false and sets `error` to "line N: what is wrong".
bool parseInputScript(const std::string& text, std::vector<TimedInputEvent>& out, std::string& error);
/// One line (without newline) for an event.
std::string formatInputEvent(const TimedInputEvent& e);
std::string formatInputScript(const std::vector<TimedInputEvent>& events);

}  // namespace engine
