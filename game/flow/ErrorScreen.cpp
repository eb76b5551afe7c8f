/*
 * Builds a scene in code from a camera, a canvas and rows of text, then waits for a press to quit.
 * buildErrorScreen puts the ErrorScreen component on the camera's object, folds the detail text
 * into short rows and places each through label. From then on onFrame counts the time shown and
 * asks the platform to quit once a press is taken.
 */
#include "game/flow/ErrorScreen.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/flow/ErrorScreenWords.h"

namespace {

// `text` folded at spaces into lines of at most `width` characters, at most `most` lines (the
// last one ending in "..." when there is more).
std::vector<std::string> fold(const std::string& text, size_t width, size_t most) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size() && lines.size() < most) {
    size_t end = text.find(' ', i);
    std::string word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    i = end == std::string::npos ? text.size() : end + 1;
    while (word.size() > width) {  // a path longer than a line is cut where it must be
      // The pending line goes out first so the pieces keep their order. At width 72 a word of 100
      // characters then gives one full line and leaves 28 characters to be joined below.
      if (!line.empty()) lines.push_back(line), line.clear();
      lines.push_back(word.substr(0, width));
      word = word.substr(width);
    }
    // The 1 is the joining space: at width 72 a line of 60 and a word of 11 make exactly 72 and
    // stay together, while a word of 12 starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(line), line.clear();
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  // The loop checks the count only between words, and one long word can push several lines, so any
  // surplus is dropped here.
  if (lines.size() > most) lines.resize(most);
  if (i < text.size() && !lines.empty()) lines.back() += "...";
  return lines;
}

// A line of `lines` rows at most, wrapped to the screen's width (a translation may be longer than
// the English words).
void label(engine::World& w, engine::Object& canvas, const std::string& text, float y, int size,
           const engine::AssetRef<engine::Font>& font, engine::Color color, int lines = 1) {
  engine::Object& o = w.createObject("Line", &canvas);
  o.transform().setLocalPosition({0, y, 0});
  // Each row is 1.4 times the font size high: the reinstall line, size 28 over two rows, gets 78.4
  // units.
  o.addComponent<engine::UiRect>().size = {1200, static_cast<float>(size) * 1.4f * static_cast<float>(lines)};
  auto& t = o.addComponent<engine::Text>();
  t.text = text;
  t.font = font;
  t.fontSize = size;
  t.color = color;
  t.wrap = lines > 1;
}

}  // namespace

void ErrorScreen::onFrame() {
  // Unscaled time lets the wait end even while the time scale is 0.
  shownFor_ += time().unscaledDeltaTime;
  if (shownFor_ < ignoreFirst) return;
  const engine::Input& in = world().service<engine::Input>();
  bool pressed = in.mouseButtonDown() || in.backPressed() || in.anyButtonDown();
  // A touch counts only in its Began phase, so a finger already resting on the screen when the
  // wait ends does not close the game.
  for (const engine::Touch& t : in.touches()) pressed = pressed || t.phase == engine::TouchPhase::Began;
  engine::Platform* p = world().platform();
  if (p && pressed) p->quit();
}

bool buildErrorScreen(engine::World& w, const std::string& detail, const std::string& fontPath) {
  engine::Object& cam = w.createObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().setPosition({0, 0, -10});
  auto& camera = cam.addComponent<engine::Camera>();
  camera.orthographicSize = 5;
  camera.backgroundColor = {0.12f, 0.12f, 0.14f, 1};
  cam.addComponent<ErrorScreen>();

  engine::AssetRef<engine::Font> font = fontPath.empty() ? engine::Font::makePlaceholder() : engine::Font::load(fontPath);
  engine::Object& canvas = w.createObject("Canvas");
  canvas.addComponent<engine::UiCanvas>();
  const engine::Color white{1, 1, 1, 1}, soft{0.8f, 0.8f, 0.85f, 1};
  label(w, canvas, ErrorScreenWords::text(w, "title"), 220, 44, font, white);
  float y = 110;
  // At most four rows, at y 110, 74, 38 and 2, so they stay above the reinstall line at -125.
  for (const std::string& line : fold(detail, 72, 4)) {
    label(w, canvas, line, y, 24, font, soft);
    y -= 36;
  }
  label(w, canvas, ErrorScreenWords::text(w, "reinstall"), -125, 28, font, white, 2);
  label(w, canvas, ErrorScreenWords::text(w, "close"), -225, 24, font, soft);
  return true;
}
