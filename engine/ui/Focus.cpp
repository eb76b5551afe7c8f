#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

Vec2 centre(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// The ring's depth in the GUI queue (lower is nearer): above everything else queued there, a
// full-screen ad's creative included, whose close control the ring may be on.
constexpr int kRingDepth = -8000000;

// The press keys and the direction keys, on a keyboard and on a pad.
constexpr std::initializer_list<const char*> kPressKeys = {"return", "space", "keypad-enter"};
constexpr std::initializer_list<const char*> kPressPads = {"a"};

// Whether `hit` (what a finger would press at a point) is `o` or a part of it.
bool isOrBelow(const Object* hit, const Object* o) {
  for (; hit; hit = hit->parent())
    if (hit == o) return true;
  return false;
}

}  // namespace

Focus::Focus(World& world) : world_(world), self_(std::make_shared<Focus*>(this)) {
  hook_ = world_.addHook(FrameSlot::Focus, [this] { frame(); });
  entries_.reserve(16);  // the registrations of a screen, so that switching one on never grows it
  targets_.reserve(16);
  ringHook_ = world_.addHook(FrameSlot::GuiPass, [this] { queueRing(); });
}

Focus::~Focus() { *self_ = nullptr; }

Registration Focus::add(Object* owner, Pressable p) {
  const int id = nextId_++;
  entries_.push_back({id, Ref<Object>(owner), owner != nullptr, std::move(p)});
  return Registration([weak = std::weak_ptr<Focus*>(self_), id] {
    const auto alive = weak.lock();
    Focus* f = alive ? *alive : nullptr;
    if (!f) return;
    auto& entries = f->entries_;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }),
                  entries.end());
    auto& targets = f->targets_;
    targets.erase(std::remove_if(targets.begin(), targets.end(), [id](const Target& t) { return t.registration == id; }),
                  targets.end());
  });
}

void Focus::refresh() {
  targets_.clear();
  const Vec2 screen = world_.findService<Renderer>() ? world_.service<Renderer>().screenSize() : Vec2{0, 0};
  auto onScreen = [&](const Rect& r) {
    const Vec2 c = centre(r);
    return r.w >= 4 && r.h >= 4 && (screen.x <= 0 || (c.x >= 0 && c.y >= 0 && c.x <= screen.x && c.y <= screen.y));
  };
  // A registration that covers everything comes alone.
  for (const Entry& e : entries_) {
    if (!e.p.exclusive || (e.hasOwner && !e.owner.get())) continue;
    Rect r;
    if (e.p.where && e.p.where(r) && r.w > 0 && r.h > 0) {
      targets_.push_back({e.owner, r, e.id});
      return;
    }
  }
  if (UiSystem* ui = world_.findService<UiSystem>()) {
    ui->forEachElement([&](Object& o, UiCanvas&) {
      const Button* b = o.getComponent<Button>();
      // A question's button still in its guard is a target all the same: the ring may stand on
      // it, and its press goes through the pointer, where the guard is kept.
      if (!b || !b->pressable()) return;
      Vec2 q[4];
      if (!uiScreenQuad(o, q)) return;
      float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
      for (const Vec2& p : q) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      const Rect r{x0, y0, x1 - x0, y1 - y0};
      if (!onScreen(r)) return;
      targets_.push_back({Ref<Object>(&o), r, 0});
    });
    // Only what a finger would press at its centre: not a button under a panel.
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [&](const Target& t) {
                                    return !isOrBelow(uiTargetAt(world_, centre(t.screen)), t.object.get());
                                  }),
                   targets_.end());
  }
  for (const Entry& e : entries_) {
    if (e.p.exclusive || (e.hasOwner && !e.owner.get())) continue;
    Rect r;
    if (!e.p.where || !e.p.where(r) || !onScreen(r)) continue;
    if (uiTargetAt(world_, centre(r))) continue;  // under the UI
    targets_.push_back({e.owner, r, e.id});
  }
  // Scanning order: top to bottom in rows, left to right in a row. A row is what lies within half
  // a target's height of the row's first (top) target.
  std::stable_sort(targets_.begin(), targets_.end(),
                   [](const Target& a, const Target& b) { return centre(a.screen).y > centre(b.screen).y; });
  for (size_t rowStart = 0; rowStart < targets_.size();) {
    const Rect& top = targets_[rowStart].screen;
    const float reach = centre(top).y - top.h * 0.5f;
    size_t rowEnd = rowStart + 1;
    while (rowEnd < targets_.size() && centre(targets_[rowEnd].screen).y >= reach) ++rowEnd;
    std::stable_sort(targets_.begin() + static_cast<long>(rowStart), targets_.begin() + static_cast<long>(rowEnd),
                     [](const Target& a, const Target& b) { return centre(a.screen).x < centre(b.screen).x; });
    rowStart = rowEnd;
  }
}

int Focus::indexOfFocus() const {
  for (size_t i = 0; i < targets_.size(); ++i) {
    const Target& t = targets_[i];
    if (focusedRegistration_ ? t.registration == focusedRegistration_ : (t.registration == 0 && t.object.get() == focused_.get() && focused_.get()))
      return static_cast<int>(i);
  }
  return -1;
}

Object* Focus::focused() const { return visible_ ? focused_.get() : nullptr; }

bool Focus::focusedRect(Rect& out) const {
  const int i = indexOfFocus();
  if (!visible_ || i < 0) return false;
  out = targets_[static_cast<size_t>(i)].screen;
  return true;
}

bool Focus::focus(Object* o) {
  refresh();
  for (const Target& t : targets_)
    if (t.object.get() == o && o) {
      focused_ = t.object;
      focusedRegistration_ = t.registration;
      lastRect_ = t.screen;
      hasLastRect_ = true;
      visible_ = true;
      return true;
    }
  return false;
}

void Focus::keepFocusOnATarget() {
  if (indexOfFocus() >= 0 || targets_.empty()) {
    if (const int i = indexOfFocus(); i >= 0) lastRect_ = targets_[static_cast<size_t>(i)].screen, hasLastRect_ = true;
    return;
  }
  // The focused thing went (a popup closed, a scene changed): the nearest one takes it, or the
  // one nearest the middle of the screen the first time.
  Vec2 from;
  if (hasLastRect_) {
    from = centre(lastRect_);
  } else {
    const Vec2 s = world_.findService<Renderer>() ? world_.service<Renderer>().screenSize() : Vec2{0, 0};
    from = s * 0.5f;
  }
  size_t best = 0;
  float bestD = 1e30f;
  for (size_t i = 0; i < targets_.size(); ++i) {
    const Vec2 d = centre(targets_[i].screen) - from;
    const float dd = d.x * d.x + d.y * d.y;
    if (dd < bestD) bestD = dd, best = i;
  }
  focused_ = targets_[best].object;
  focusedRegistration_ = targets_[best].registration;
  lastRect_ = targets_[best].screen;
  hasLastRect_ = true;
  scanClock_ = 0;
}

const Focus::Target* Focus::neighbour(Vec2 dir) const {
  const int cur = indexOfFocus();
  if (cur < 0) return nullptr;
  const Vec2 from = centre(targets_[static_cast<size_t>(cur)].screen);
  const Target* best = nullptr;
  float bestScore = 1e30f;
  for (size_t i = 0; i < targets_.size(); ++i) {
    if (static_cast<int>(i) == cur) continue;
    const Vec2 v = centre(targets_[i].screen) - from;
    const float along = v.x * dir.x + v.y * dir.y;
    if (along <= 1.0f) continue;
    const float across = std::fabs(v.x * dir.y - v.y * dir.x);
    // Nearest in the direction, with what lies off to the side counted twice as far.
    const float score = along + 2.0f * across;
    if (score < bestScore) bestScore = score, best = &targets_[i];
  }
  return best;
}

void Focus::move(Vec2 dir) {
  const Target* t = neighbour(dir);
  if (!t) return;
  focused_ = t->object;
  focusedRegistration_ = t->registration;
  lastRect_ = t->screen;
}

void Focus::stepScan() {
  if (targets_.empty()) return;
  const int cur = indexOfFocus();
  const Target& t = targets_[static_cast<size_t>((cur + 1) % static_cast<int>(targets_.size()))];
  focused_ = t.object;
  focusedRegistration_ = t.registration;
  lastRect_ = t.screen;
  hasLastRect_ = true;
  visible_ = true;
}

void Focus::setScanInterval(float seconds) {
  scanInterval_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  scanClock_ = 0;
}

void Focus::holdPointer(Vec2 screenPos) {
  pointerHeld_ = true;
  pointerPos_ = screenPos;
}

void Focus::releasePointer() { pointerHeld_ = false; }

bool Focus::anyDown(Input& in, std::initializer_list<const char*> keys, std::initializer_list<const char*> pads) const {
  for (const char* k : keys)
    if (in.keyDown(k)) return true;
  for (const char* p : pads)
    if (in.padDown(p)) return true;
  return false;
}

std::string Focus::switchDown(Input& in) const {
  // Scanning: any one key or pad button is the switch, but for the back key and B.
  static const char* const kKeys[] = {"space", "return", "keypad-enter", "tab", "left", "right", "up", "down"};
  static const char* const kPads[] = {"a", "x", "y", "start", "leftshoulder", "rightshoulder", "dpup", "dpdown",
                                      "dpleft", "dpright", "leftstick", "rightstick"};
  for (const char* k : kKeys)
    if (in.keyDown(k)) return std::string("key:") + k;
  for (const char* p : kPads)
    if (in.padDown(p)) return std::string("pad:") + p;
  return {};
}

bool Focus::heldStill(Input& in, const std::string& key) const {
  if (key.rfind("key:", 0) == 0) return in.keyHeld(key.substr(4));
  if (key.rfind("pad:", 0) == 0) return in.padHeld(key.substr(4));
  return false;
}

void Focus::beginPress(const std::string& key) {
  const int i = indexOfFocus();
  if (i < 0) return;
  const Target& t = targets_[static_cast<size_t>(i)];
  pressKey_ = key;
  pressRegistration_ = t.registration;
  pressByPointer_ = true;
  for (Entry& e : entries_)
    if (e.id == t.registration && e.p.press) {
      pressByPointer_ = false;
      e.p.press(true);
    }
  if (pressByPointer_) holdPointer(centre(t.screen));
}

void Focus::endPress() {
  if (pressKey_.empty()) return;
  pressKey_.clear();
  if (pressByPointer_) {
    releasePointer();
    return;
  }
  for (Entry& e : entries_)
    if (e.id == pressRegistration_ && e.p.press) e.p.press(false);
}

void Focus::frame() {
  Input& in = world_.service<Input>();
  clock_ += world_.time().unscaledDeltaTime;

  // A hand on the screen: the ring goes (scanning keeps it), a virtual press gives way.
  if (in.handPressed()) {
    if (!scanning()) visible_ = false;
    if (in.virtualPointerHeld()) {
      // Let go far off screen: what it held is released, and no button under it is clicked.
      in.swallow();
      in.driveVirtualPointer(false, {-1e6f, -1e6f});
      ++handTakeovers_;
    }
    pointerHeld_ = false;
    if (!pressKey_.empty()) {
      pressByPointer_ = false;
      endPress();
    }
    return;
  }

  // A new scene starts the focus afresh, on what is nearest the middle of the screen.
  if (world_.activeSceneName() != scene_) {
    scene_ = world_.activeSceneName();
    hasLastRect_ = false;
    focused_ = nullptr;
    focusedRegistration_ = 0;
  }
  const bool keys = in.anyButtonDown();
  if (visible_ || keys || scanning() || !pressKey_.empty()) refresh();
  if (scanning()) visible_ = true;

  if (!pressKey_.empty() && !heldStill(in, pressKey_)) endPress();

  if (keys) {
    if (!visible_) {
      // The first key only shows where the focus is.
      visible_ = true;
      keepFocusOnATarget();
    } else if (scanning()) {
      keepFocusOnATarget();
      if (const std::string sw = switchDown(in); !sw.empty() && pressKey_.empty()) beginPress(sw);
    } else {
      keepFocusOnATarget();
      if (anyDown(in, {"left"}, {"dpleft", "stickleft"})) move({-1, 0});
      if (anyDown(in, {"right"}, {"dpright", "stickright"})) move({1, 0});
      if (anyDown(in, {"up"}, {"dpup", "stickup"})) move({0, 1});
      if (anyDown(in, {"down"}, {"dpdown", "stickdown"})) move({0, -1});
      if (pressKey_.empty())
        for (const char* k : kPressKeys)
          if (in.keyDown(k) && pressKey_.empty()) beginPress(std::string("key:") + k);
      if (pressKey_.empty())
        for (const char* p : kPressPads)
          if (in.padDown(p) && pressKey_.empty()) beginPress(std::string("pad:") + p);
    }
  } else if (visible_) {
    keepFocusOnATarget();
  }

  // Scanning steps on while nothing is being pressed or worked.
  if (scanning() && pressKey_.empty() && !pointerHeld_) {
    scanClock_ += world_.time().unscaledDeltaTime;
    if (scanClock_ >= scanInterval_) {
      scanClock_ = 0;
      stepScan();
    }
  }

  if (pointerHeld_)
    in.driveVirtualPointer(true, pointerPos_);
  else if (in.virtualPointerHeld())
    in.driveVirtualPointer(false, pointerPos_);
}

void Focus::queueRing() {
  Rect r;
  if (!focusedRect(r)) return;
  Renderer* renderer = world_.findService<Renderer>();
  if (!renderer) return;
  // A thick double band: dark outside, bright inside, so that it shows on light and dark art
  // alike; it breathes in and out and its bright band turns from yellow to white and back (a
  // glow that pulses in place marks a hint; the ring is a frame around its target).
  const Vec2 s = renderer->screenSize();
  const float k = std::max(1.0f, std::min(s.x, s.y) / 720.0f);
  const float wave = reducedMotion_ ? 0.5f : 0.5f + 0.5f * std::sin(clock_ * 5.0f);
  const float band = 7.0f * k;
  const float gap = (4.0f + 5.0f * wave) * k;
  const Color bright{1.0f, 0.86f + 0.14f * wave, 0.1f + 0.9f * wave, 1.0f};
  const Color dark{0.05f, 0.05f, 0.12f, 1.0f};
  auto frameAround = [&](Rect in, float t, Color c, int depth) {
    const Rect parts[4] = {{in.x - t, in.y - t, in.w + 2 * t, t},
                           {in.x - t, in.y + in.h, in.w + 2 * t, t},
                           {in.x - t, in.y, t, in.h},
                           {in.x + in.w, in.y, t, in.h}};
    for (const Rect& p : parts) renderer->queueGui(p, {}, c, depth);
  };
  const Rect inner{r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap};
  frameAround(inner, band, bright, kRingDepth - 1);
  frameAround(Rect{inner.x - band, inner.y - band, inner.w + 2 * band, inner.h + 2 * band}, band * 0.8f, dark, kRingDepth);
  // A thin dark line inside the bright band as well: the ring reads on a yellow background.
  frameAround(Rect{inner.x + 1.5f * k, inner.y + 1.5f * k, inner.w - 3.0f * k, inner.h - 3.0f * k}, 1.5f * k, dark,
              kRingDepth - 2);
}

}  // namespace engine
