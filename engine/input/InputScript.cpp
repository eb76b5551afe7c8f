/*
 * Converts timed input events to and from text, one event per line: a frame number, an event name,
 * then its arguments. parseInputScript() takes each line apart word by word and stops at the first
 * one that does not fit exactly; formatInputEvent() writes the same words in the same order, so a
 * change to one needs the matching change in the other. Frame numbers are not checked for
 * ascending order.
 */
#include "engine/input/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "engine/core/TextSplit.h"

namespace engine {
namespace {

// The whole token must be the number: a NUL byte inside it would otherwise end the C string
// early and pass for a number's end (an empty token for 0).
bool wholeToken(const std::string& tok, const char* end) { return !tok.empty() && end == tok.c_str() + tok.size(); }

// The words of one line in turn.
struct Words {
  // Only a view: the string it was made from must stay alive and unchanged while words are read.
  std::string_view line;
  std::size_t at = 0;
  bool next(std::string& word) { return nextWord(line, at, word); }
};

// strtof also accepts "inf" and "nan", and gives infinity on overflow; the isfinite test refuses
// these. "12px" fails because parsing ends before the token does.
bool readNumber(Words& in, float& v) {
  std::string tok;
  if (!in.next(tok)) return false;
  char* end = nullptr;
  v = std::strtof(tok.c_str(), &end);
  return wholeToken(tok, end) && std::isfinite(v);
}

bool readInt(const std::string& tok, long& v) {
  char* end = nullptr;
  // strtol reports overflow only through errno and does not reset it on success, so a stale ERANGE
  // would reject a good number.
  errno = 0;
  v = std::strtol(tok.c_str(), &end, 10);
  return wholeToken(tok, end) && errno != ERANGE;
}

bool readInt(Words& in, long& v) {
  std::string tok;
  return in.next(tok) && readInt(tok, v);
}

// Whole pixels as integers, fractions to a thousandth; beyond ten million (no fraction is left
// in a float there) the shortest text that reads back exactly, which "%.3f" would overflow.
std::string num(float v) {
  // 320 gives "320", 12.5 gives "12.500" and 0.0004 rounds to "0.000". The size test also keeps
  // the cast to long in range.
  char buf[32];
  if (v == std::floor(v) && std::fabs(v) < 1e7f)
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(v));
  else if (std::fabs(v) < 1e7f)
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  else
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

}  // namespace

// On failure `out` still holds the events of the lines before the bad one. `error` is written only
// on failure, and a text without events succeeds with an empty list.
bool parseInputScript(const std::string& text, std::vector<TimedInputEvent>& out, std::string& error) {
  out.clear();
  TextLines lines(text);
  std::string line;
  int lineNo = 0;
  while (lines.next(line)) {
    // Counted before blank lines are skipped, so the number in an error matches the line in the
    // text.
    ++lineNo;
    // Cuts from the first '#' wherever it stands, so a remark may follow an event on its line.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    Words in{line};
    std::string first;
    if (!in.next(first)) continue;  // blank
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    TimedInputEvent e;
    if (!readInt(first, e.frame) || e.frame < 0) return fail("expected a frame number, got '" + first + "'");
    std::string kind;
    if (!in.next(kind)) return fail("missing event name");
    long finger = 0;
    float x = 0, y = 0;
    bool touch = kind.rfind("touch-", 0) == 0;
    bool mouse = kind.rfind("mouse-", 0) == 0;
    if (kind == "back") {
      e.event.type = InputEvent::Back;
    } else if (kind == "quit") {
      e.event.type = InputEvent::Quit;
    } else if (kind == "key-down" || kind == "key-up" || kind == "pad-down" || kind == "pad-up") {
      // Among the four names let in here, the first letter tells pad from key and the last tells
      // down from up: "pad-up" starts with 'p' and ends in 'p', giving PadUp.
      const bool pad = kind[0] == 'p';
      const bool down = kind.back() == 'n';
      e.event.type = pad ? (down ? InputEvent::PadDown : InputEvent::PadUp) : (down ? InputEvent::KeyDown : InputEvent::KeyUp);
      if (!in.next(e.event.name) || !validInputName(e.event.name))
        return fail(std::string("expected a ") + (pad ? "button" : "key") + " name (a-z, 0-9, '-')");
    } else if (mouse || touch) {
      // Both prefixes, "touch-" and "mouse-", are six characters long.
      std::string action = kind.substr(6);
      if (action == "down")
        e.event.type = touch ? InputEvent::TouchDown : InputEvent::MouseDown;
      else if (action == "move")
        e.event.type = touch ? InputEvent::TouchMove : InputEvent::MouseMove;
      else if (action == "up")
        e.event.type = touch ? InputEvent::TouchUp : InputEvent::MouseUp;
      else
        return fail("unknown event '" + kind + "'");
      // Only touch lines carry a finger: "touch-down 1 40 60" but "mouse-down 40 60". The upper
      // limit also lets the value fit an int below.
      if (touch && (!readInt(in, finger) || finger < 0 || finger > 1000)) return fail("expected a finger id");
      if (!readNumber(in, x) || !readNumber(in, y)) return fail("expected x and y");
      e.event.finger = static_cast<int>(finger);
      e.event.position = {x, y};
    } else {
      return fail("unknown event '" + kind + "'");
    }
    // Leftover words are an error, so "back 5" is refused. The event is added only after its whole
    // line has passed.
    std::string extra;
    if (in.next(extra)) return fail("unexpected '" + extra + "'");
    out.push_back(e);
  }
  return true;
}

// Frame 12, finger 1 landing at (40, 62.5) gives "12 touch-down 1 40 62.500", without a line end.
// Positions stay in the event's own window pixels, as the parser expects them.
std::string formatInputEvent(const TimedInputEvent& e) {
  std::string s = std::to_string(e.frame) + " ";
  const InputEvent& ev = e.event;
  auto xy = [&] { return num(ev.position.x) + " " + num(ev.position.y); };
  switch (ev.type) {
    case InputEvent::MouseDown: return s + "mouse-down " + xy();
    case InputEvent::MouseMove: return s + "mouse-move " + xy();
    case InputEvent::MouseUp: return s + "mouse-up " + xy();
    case InputEvent::TouchDown: return s + "touch-down " + std::to_string(ev.finger) + " " + xy();
    case InputEvent::TouchMove: return s + "touch-move " + std::to_string(ev.finger) + " " + xy();
    case InputEvent::TouchUp: return s + "touch-up " + std::to_string(ev.finger) + " " + xy();
    case InputEvent::Back: return s + "back";
    case InputEvent::Quit: return s + "quit";
    case InputEvent::KeyDown: return s + "key-down " + ev.name;
    case InputEvent::KeyUp: return s + "key-up " + ev.name;
    case InputEvent::PadDown: return s + "pad-down " + ev.name;
    case InputEvent::PadUp: return s + "pad-up " + ev.name;
  }
  // Reached only for a type outside the enum; the bare frame number left then is refused by the
  // parser as "missing event name".
  return s;
}

// Ends each event with a newline, the last one included; no events give an empty string.
std::string formatInputScript(const std::vector<TimedInputEvent>& events) {
  std::string out;
  for (auto& e : events) out += formatInputEvent(e) + "\n";
  return out;
}

}  // namespace engine
