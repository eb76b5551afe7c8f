#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <unistd.h>

#include "adsdk/TestNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"
#include "engine/ui/UiSystem.h"
#include "game/workshop/ToolAutoWork.h"

namespace app {

using engine::InputEvent;
using engine::Object;
using engine::Vec2;

namespace {

constexpr int kTools = 4;
const char* const kToolNames[kTools] = {"shower", "sponge", "brush", "dryer"};

// Depth-first search below a root, active objects only.
Object* findBelow(Object& root, const std::string& name) {
  for (int i = 0; i < root.transform().childCount(); ++i) {
    Object& c = root.transform().child(i)->object();
    if (!c.activeInHierarchy()) continue;
    if (c.name() == name) return &c;
    if (Object* f = findBelow(c, name)) return f;
  }
  return nullptr;
}

}  // namespace

Autoplay::Autoplay(engine::World& world, std::uint32_t seed, Hands hands)
    : world_(world), random_(seed), hands_(hands) {}

bool Autoplay::handsNamed(const std::string& name, Hands& out) {
  static const std::pair<const char*, Hands> kNames[] = {
      {"pointer", Hands::Pointer}, {"keys", Hands::Keys}, {"pad", Hands::Pad}, {"scan", Hands::Scan}, {"taps", Hands::Taps}};
  for (auto [n, h] : kNames)
    if (name == n) {
      out = h;
      return true;
    }
  return false;
}

// --- Looking at the screen ----------------------------------------------------------------------

Object* Autoplay::shown(const std::string& name) const {
  Object* o = world_.find(name);
  return o && o->activeInHierarchy() ? o : nullptr;
}

bool Autoplay::onScreen(Vec2 at) const {
  const engine::Vec2i s = world_.platform()->screenSize();
  return at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(s.x) && at.y < static_cast<float>(s.y);
}

bool Autoplay::screenCentre(const Object& o, Vec2& at) const {
  const float h = static_cast<float>(world_.platform()->screenSize().y);
  Vec2 q[4];
  if (engine::uiScreenQuad(o, q)) {
    at = {(q[0].x + q[2].x) * 0.5f, h - (q[0].y + q[2].y) * 0.5f};
    return onScreen(at);
  }
  Vec2 lo, hi;
  if (!screenBox(o, lo, hi)) return false;
  at = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
  return onScreen(at);
}

bool Autoplay::screenBox(const Object& o, Vec2& lo, Vec2& hi) const {
  engine::Camera* cam = engine::Camera::main(world_);
  auto* sr = o.getComponent<engine::SpriteRenderer>();
  if (!cam || !sr) return false;
  const engine::Bounds b = sr->bounds();
  const float h = static_cast<float>(world_.platform()->screenSize().y);
  const engine::Vec3 a = cam->worldToScreenPoint(b.min), c = cam->worldToScreenPoint(b.max);
  lo = {std::min(a.x, c.x), h - std::max(a.y, c.y)};
  hi = {std::max(a.x, c.x), h - std::min(a.y, c.y)};
  return hi.x > lo.x && hi.y > lo.y;
}

bool Autoplay::pressableButton(Object* o, Vec2& at) const {
  if (!o || !o->activeInHierarchy()) return false;
  auto* b = o->getComponent<engine::Button>();
  if (!b || !b->acceptsPresses() || !screenCentre(*o, at)) return false;
  // What a finger would hit there: this button (or a part of it), not a panel over it or a
  // button shrunk to nothing.
  const float h = static_cast<float>(world_.platform()->screenSize().y);
  for (Object* hit = engine::uiTargetAt(world_, {at.x, h - at.y}); hit; hit = hit->parent())
    if (hit == o) return true;
  return false;
}

bool Autoplay::pressableButton(const std::string& name, Vec2& at) const {
  return pressableButton(world_.find(name), at);
}

// --- Hands --------------------------------------------------------------------------------------

void Autoplay::tap(Vec2 at, int waitBefore) {
  if (hands_ != Hands::Pointer && hands_ != Hands::Taps) {
    Step s{waitBefore, InputEvent::MouseMove, at};
    s.kind = Step::Press;
    plan_.push_back(s);
    return;
  }
  // A finger lands a little off centre and stays down for a few frames.
  at.x += random_.range(-6.0f, 6.0f);
  at.y += random_.range(-6.0f, 6.0f);
  plan_.push_back({waitBefore, InputEvent::MouseMove, at});
  plan_.push_back({1, InputEvent::MouseDown, at});
  plan_.push_back({random_.range(3, 8), InputEvent::MouseUp, at});
}

void Autoplay::drag(const std::vector<Vec2>& path, int framesPerPoint) {
  if (path.empty()) return;
  plan_.push_back({10, InputEvent::MouseMove, path.front()});
  plan_.push_back({1, InputEvent::MouseDown, path.front()});
  for (size_t i = 1; i < path.size(); ++i) plan_.push_back({framesPerPoint, InputEvent::MouseMove, path[i]});
  plan_.push_back({2, InputEvent::MouseUp, path.back()});
}

std::vector<Vec2> Autoplay::scrub(Vec2 from, Vec2 lo, Vec2 hi, int strokes) {
  std::vector<Vec2> path;
  path.push_back(from);
  // Towards the work in a few steps, as a hand carries the tool over.
  const Vec2 start{lo.x, lo.y};
  for (int i = 1; i <= 8; ++i) {
    const float t = static_cast<float>(i) / 8.0f;
    path.push_back({from.x + (start.x - from.x) * t, from.y + (start.y - from.y) * t});
  }
  // Back and forth across the rectangle, row by row, with a wobble; then once more upwards.
  for (int s = 0; s < strokes; ++s) {
    const float rowT = strokes > 1 ? static_cast<float>(s) / static_cast<float>(strokes - 1) : 0.5f;
    const float y = lo.y + (hi.y - lo.y) * rowT;
    const bool rightward = s % 2 == 0;
    for (int i = 0; i <= 12; ++i) {
      float t = static_cast<float>(i) / 12.0f;
      if (!rightward) t = 1 - t;
      path.push_back({lo.x + (hi.x - lo.x) * t + random_.range(-8.0f, 8.0f), y + random_.range(-10.0f, 10.0f)});
    }
  }
  return path;
}

void Autoplay::workTool(const std::string& name, Vec2 at) {
  Step s{10, InputEvent::MouseMove, at};
  s.kind = hands_ == Hands::Taps ? Step::TapTool : Step::WorkTool;
  s.tool = name;
  if (s.kind == Step::TapTool) tap(at, 10);  // pressed and let go where it landed
  plan_.push_back(s);
}

void Autoplay::key(InputEvent::Type type, const std::string& name) {
  InputEvent e;
  e.type = hands_ == Hands::Pad ? (type == InputEvent::KeyDown ? InputEvent::PadDown : InputEvent::PadUp) : type;
  e.name = name;
  if (type == InputEvent::KeyDown) engine::Log::info("Autoplay: press at frame " + std::to_string(frame_ - 1));
  world_.service<engine::Input>().queue(e);
}

bool Autoplay::toolDone(Step& s) const {
  Object* tool = shown(s.tool);
  if (!tool) return true;
  auto* work = tool->getComponent<ToolAutoWork>();
  if (!work) return true;
  if (work->working() || work->waiting()) {
    s.phase = std::max(s.phase, 2);  // under way
    return false;
  }
  return s.phase >= 2;
}

bool Autoplay::pressStep(Step& s) {
  if (s.cooldown > 0) {
    --s.cooldown;
    return false;
  }
  ++s.frames;
  const std::string press = hands_ == Hands::Scan ? "space" : hands_ == Hands::Pad ? "a" : "return";
  if (s.kind == Step::TapTool) {
    // The tap went before this step: the tool works by itself until its activity ends.
    if (s.phase == 0) s.phase = 1;
    return toolDone(s) || s.frames > 4000;
  }
  if (s.phase >= 1) {
    // Pressed: a button is let go after a few frames, a tool once its work is done.
    const bool done = s.kind == Step::WorkTool ? toolDone(s) || s.frames > 4000 : s.frames - s.phase >= 4;
    if (done) {
      key(InputEvent::KeyUp, press);
      heldKey_.clear();
    }
    return done;
  }
  engine::Focus& focus = world_.service<engine::Focus>();
  if (!focus.visible()) {
    // The first key only shows the ring (scanning shows it by itself).
    if (hands_ != Hands::Scan) {
      const char* show = hands_ == Hands::Pad ? "dpdown" : "down";
      key(InputEvent::KeyDown, show);
      key(InputEvent::KeyUp, show);
    }
    s.cooldown = 2;
    return s.frames > 600;
  }
  const float h = static_cast<float>(world_.platform()->screenSize().y);
  const Vec2 goal{s.at.x, h - s.at.y};
  // What a finger would press there: the UI element on top, else the smallest thing there.
  const engine::Focus::Target* want = nullptr;
  Object* hit = engine::uiTargetAt(world_, goal);
  for (const engine::Focus::Target& t : focus.targets()) {
    if (!t.screen.contains(goal)) continue;
    bool onTop = false;
    for (Object* o = hit; o && !onTop; o = o->parent()) onTop = o == t.object.get();
    if (onTop) {
      want = &t;
      break;
    }
    if (!want || t.screen.w * t.screen.h < want->screen.w * want->screen.h) want = &t;
  }
  // Nothing to press there (any more: a panel that went away): a hand would move on too.
  if (!want) return s.frames > 60;
  engine::Rect cur;
  const bool onIt = focus.focusedRect(cur) && cur == want->screen;
  if (onIt) {
    key(InputEvent::KeyDown, press);
    heldKey_ = press;
    s.phase = s.frames;
    return false;
  }
  if (hands_ == Hands::Scan) return s.frames > 20000;  // the ring comes round by itself
  // The arrow whose step lands nearest the goal.
  static const std::pair<Vec2, const char*> kDirs[] = {
      {{-1, 0}, "left"}, {{1, 0}, "right"}, {{0, 1}, "up"}, {{0, -1}, "down"}};
  static const char* const kPadDirs[] = {"dpleft", "dpright", "dpup", "dpdown"};
  auto dist = [&](const engine::Rect& r) {
    const Vec2 d{r.x + r.w * 0.5f - goal.x, r.y + r.h * 0.5f - goal.y};
    return d.x * d.x + d.y * d.y;
  };
  int best = -1;
  float bestD = dist(cur);
  for (int i = 0; i < 4; ++i)
    if (const engine::Focus::Target* n = focus.neighbour(kDirs[i].first); n && dist(n->screen) < bestD)
      bestD = dist(n->screen), best = i;
  if (best < 0) return s.frames > 600;
  const std::string dir = hands_ == Hands::Pad ? kPadDirs[best] : kDirs[best].second;
  key(InputEvent::KeyDown, dir);
  key(InputEvent::KeyUp, dir);
  s.cooldown = random_.range(6, 14);  // a child looks where the ring went
  return false;
}

void Autoplay::idle(int frames) { plan_.push_back({frames, InputEvent::MouseMove, plan_.empty() ? Vec2{} : plan_.back().at}); }

// --- Long runs ----------------------------------------------------------------------------------

namespace {
// Resident memory of this process in kB (Linux; 0 elsewhere).
long residentKb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return n == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}
}  // namespace

void Autoplay::noteLoop() const {
  // One line a loop, so that a long run shows whether memory or objects pile up.
  engine::Log::info("Autoplay: loop " + std::to_string(loops_) + " at frame " + std::to_string(frame_) + ", " +
                    std::to_string(world_.allObjects().size()) + " objects, " + std::to_string(residentKb()) +
                    " kB resident");
}

// --- Frame ----------------------------------------------------------------------------------------

void Autoplay::beforeFrame() {
  const long frame = frame_++;
  if (world_.activeSceneName() != scene_) {
    // A new scene: whatever the hand was doing ends (a press still down is released).
    scene_ = world_.activeSceneName();
    engine::Log::info("Autoplay: scene \"" + scene_ + "\" from frame " + std::to_string(frame));
    framesInScene_ = 0;
    arrowTaps_ = 0;
    sceneDone_ = false;
    photoTaken_ = false;
    if (!plan_.empty()) {
      const Vec2 last = plan_.back().at;
      plan_.clear();
      if (hands_ == Hands::Pointer || hands_ == Hands::Taps) plan_.push_back({0, InputEvent::MouseUp, last});
    }
    if (!heldKey_.empty()) {
      key(InputEvent::KeyUp, heldKey_);
      heldKey_.clear();
    }
  }
  ++framesInScene_;
  if (plan_.empty()) {
    decide();
    if (plan_.empty()) return;
  }
  Step& s = plan_.front();
  if (s.wait > 0) {
    --s.wait;
    return;
  }
  if (s.kind != Step::Event) {
    if (pressStep(s)) plan_.pop_front();
    return;
  }
  engine::InputEvent e;
  e.type = s.type;
  e.position = s.at;
  plan_.pop_front();
  // Hands that never point only wait where the pointer's idle moves would be.
  if (hands_ != Hands::Pointer && hands_ != Hands::Taps) return;
  // Each press in the log, among the game's own lines: what a press led to can be read there.
  if (e.type == InputEvent::MouseDown) engine::Log::info("Autoplay: press at frame " + std::to_string(frame));
  world_.service<engine::Input>().queue(e);
}

// --- Deciding -------------------------------------------------------------------------------------

void Autoplay::decide() {
  // Let every scene settle (fade in, slide-ins) before the first touch.
  if (framesInScene_ < 30) return;
  if (answerPopups()) return;
  if (scene_ == "MainMenu" || scene_ == "Main Menu") mainMenu();
  else if (scene_ == "CarSelection") carSelection();
  else if (scene_ == "Road") road();
  else if (scene_ == "Workshop") workshop();
  // "Loading" and anything else: wait.
  if (plan_.empty()) idle(10);
}

bool Autoplay::answerPopups() {
  Vec2 at;
  // A full-screen ad: wait for its close control, then close it (a rewarded ad is watched to
  // its end first, as its countdown asks).
  const adsdk::TestNetwork& ads = adsdk::TestNetwork::of(world_);
  if (ads.fullScreenShowing()) {
    if (!ads.closeAvailable()) return idle(15), true;
    const engine::Vec2i size = world_.platform()->screenSize();
    const engine::Vec2 screen{static_cast<float>(size.x), static_cast<float>(size.y)};
    const engine::Rect r = adsdk::TestNetwork::closeRect(screen);
    return tap({r.x + r.w * 0.5f, screen.y - (r.y + r.h * 0.5f)}, 10), true;
  }
  // The settings menu open (a stray tap on it): close it with its own button.
  if (shown("Black BG") && pressableButton("Settings", at)) return tap(at), true;
  // Home confirmation: stay in the game.
  if (Object* popup = shown("Popup")) {
    if (pressableButton(findBelow(*popup, "No"), at)) return tap(at), true;
    return idle(10), true;
  }
  if (Object* exitPopup = shown("Exit Popup")) {
    if (pressableButton(findBelow(*exitPopup, "No"), at)) return tap(at), true;
    return idle(10), true;
  }
  // The parent gate is for grown-ups: close it.
  if (Object* gate = shown("Parent Gate")) {
    if (Object* panel = findBelow(*gate, "Panel"); panel && pressableButton(findBelow(*panel, "Close"), at))
      return tap(at), true;
  }
  // First run: the consent question (a child's parent would answer; the player declines), then
  // the privacy notice's OK.
  if (Object* consent = shown("Consent Panel")) {
    if (pressableButton(findBelow(*consent, "Decline"), at)) return tap(at), true;
    return idle(10), true;
  }
  if (Object* privacy = shown("Privacy Panel")) {
    if (pressableButton(findBelow(*privacy, "OK"), at)) return tap(at), true;
    return idle(10), true;
  }
  if (Object* notice = shown("Privacy Notice")) {
    if (pressableButton(findBelow(*notice, "OK"), at)) return tap(at), true;
    return idle(10), true;
  }
  return false;
}

void Autoplay::mainMenu() {
  Vec2 at;
  if (pressableButton("btnPlay", at)) tap(at, 30);
}

void Autoplay::carSelection() {
  Vec2 at;
  // Look at a car or two first, as a child does, then drive the one in the middle.
  if (arrowTaps_ < 2) {
    const bool right = random_.range(0, 3) != 0;
    if (pressableButton(right ? "btnRight" : "btnLeft", at) || pressableButton(right ? "btnLeft" : "btnRight", at)) {
      ++arrowTaps_;
      tap(at, 30);
      idle(200);  // the row slides for 3 s
      return;
    }
    ++arrowTaps_;
  }
  if (pressableButton("btnPlay", at)) tap(at, 30);
}

void Autoplay::road() {
  Vec2 at;
  if (pressableButton("btnNext", at)) {
    tap(at, 20);
    sceneDone_ = true;
  }
}

void Autoplay::workshop() {
  Vec2 at;
  Object* car = nullptr;
  if (Object* cars = shown("Cars"))
    for (int c = 0; c < cars->transform().childCount() && !car; ++c)
      if (cars->transform().child(c)->object().activeInHierarchy()) car = &cars->transform().child(c)->object();
  // A tool that has arrived (its collider on) is picked up and worked over what it cleans.
  for (int i = 0; i < kTools; ++i) {
    Object* tool = shown(kToolNames[i]);
    if (!tool) continue;
    auto* col = tool->getComponent<engine::Collider2D>();
    if (!col || !col->enabled() || !screenCentre(*tool, at)) continue;
    if (!car) return;
    if (hands_ != Hands::Pointer) return workTool(kToolNames[i], at);
    Vec2 lo, hi;
    if (std::string(kToolNames[i]) == "brush") {
      // The tyres in turn, one per pick-up: only the one that is due gets clean.
      const char* tyre = tyreTurn_++ % 2 == 0 ? "Tyre 1" : "Tyre 2";
      if (Object* t = findBelow(*car, tyre); t && screenBox(*t, lo, hi)) drag(scrub(at, lo, hi, 6), 2);
      return;
    }
    if (!screenBox(*car, lo, hi)) return;
    // Keep to the middle of the body: its corners are glass and air.
    const Vec2 pad{(hi.x - lo.x) * 0.12f, (hi.y - lo.y) * 0.18f};
    drag(scrub(at, {lo.x + pad.x, lo.y + pad.y}, {hi.x - pad.x, hi.y - pad.y}, 7), 2);
    return;
  }
  // Decoration: open the tray, pick a sticker (tapped onto its place, or dragged onto the car).
  Object* sticker = car ? findBelow(*car, "Sticker") : nullptr;
  auto* stickerSprite = sticker ? sticker->getComponent<engine::SpriteRenderer>() : nullptr;
  const bool stickerOn = (stickerSprite && stickerSprite->sprite) || (car && findBelow(*car, "Placed Sticker"));
  for (int p = 0; p < 8 && !stickerOn; ++p) {
    Object* panel = shown("Panel " + std::to_string(p));
    // A tray still opening moves under the finger: wait until it stands.
    if (!panel || panel->transform().localScale().x < 0.99f) continue;
    std::vector<Object*> stickers;
    for (int c = 0; c < panel->transform().childCount(); ++c) {
      Object& s = panel->transform().child(c)->object();
      if (s.name().rfind("Sticker", 0) == 0 && pressableButton(&s, at)) stickers.push_back(&s);
    }
    if (!stickers.empty()) {
      Object* pick = stickers[static_cast<size_t>(random_.range(0, static_cast<int>(stickers.size())))];
      Vec2 lo, hi;
      if (pressableButton(pick, at)) {
        if (random_.range(0, 2) == 0 && car && screenBox(*car, lo, hi)) {
          // Out of the tray and onto the body, somewhere round its middle.
          const Vec2 to{lo.x + (hi.x - lo.x) * random_.range(0.3f, 0.7f), lo.y + (hi.y - lo.y) * random_.range(0.4f, 0.7f)};
          std::vector<Vec2> path;
          for (int k = 0; k <= 12; ++k) {
            const float t = static_cast<float>(k) / 12.0f;
            path.push_back({at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t});
          }
          drag(path, 2);
        } else {
          tap(at, 5);
        }
      }
      idle(30);
      return;
    }
  }
  if (!photoTaken_ && pressableButton("btnPhoto", at)) {
    photoTaken_ = true;
    return tap(at, 40);
  }
  // The next arrow shows as soon as the car is clean: the sticker and its photo come first
  // (while the sticker button lights up or its tray opens, wait for it).
  if (!stickerOn && !sceneDone_ && shown("btnNext")) {
    if (pressableButton("btnWork", at)) return tap(at, 30);
    bool trayOpen = false;
    for (int p = 0; p < 8; ++p) trayOpen = trayOpen || shown("Panel " + std::to_string(p));
    if (trayOpen || shown("btnWork")) return idle(5);
  }
  if (pressableButton("btnNext", at)) {
    tap(at, 60);
    ++loops_;
    noteLoop();
    sceneDone_ = true;
    return;
  }
  if (!sceneDone_ && pressableButton("btnWork", at)) return tap(at, 30);
  // The lit activity button (once the car is clean the sticker comes first: the dryer's
  // button lights again for another polish, which a player may take or leave).
  for (int b = 0; b < 4; ++b)
    if (pressableButton("Button " + std::to_string(b), at)) {
      tap(at, 30);
      idle(75);  // the tool slides in over 1 s
      return;
    }
}

}  // namespace app
