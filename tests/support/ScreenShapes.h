// Screen shapes that layout tests lay scenes out on, and rectangle checks for what they find.
#pragma once

#include "engine/core/Math.h"

namespace testkit {

/// A screen size with the safe area's insets in pixels (notches, rounded corners).
struct Screen {
  const char* name;
  engine::Vec2i size;
  float left = 0, bottom = 0, right = 0, top = 0;
};

/// Every shape the layout tests lay the game's scenes out on: 4:3 to 21:9, portrait, square,
/// very short, and phones whose notch cuts into the safe area.
inline constexpr Screen kLayoutScreens[] = {
    {"4:3", {1024, 768}},
    {"3:2", {1080, 720}},
    {"16:9", {1280, 720}},
    {"21:9", {2520, 1080}},
    {"portrait 9:16", {1080, 1920}},
    {"square", {700, 700}},
    {"short", {1280, 400}},
    {"notched phone, landscape", {2532, 1170}, 141, 63, 141, 0},
    {"notched phone, portrait", {1170, 2532}, 0, 102, 0, 141},
};

/// `r` lies within `area` (borders included, to a hundredth of a pixel).
inline bool inside(const engine::Rect& r, const engine::Rect& area) {
  const float e = 0.01f;
  return r.x >= area.x - e && r.y >= area.y - e && r.x + r.w <= area.x + area.w + e && r.y + r.h <= area.y + area.h + e;
}
/// The two share some area (touching edges do not count).
inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
inline engine::Vec2 centre(const engine::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace testkit
