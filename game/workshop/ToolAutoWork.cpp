#include "game/workshop/ToolAutoWork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Focus.h"
#include "game/flow/PlaySettings.h"
#include "game/workshop/ItemsDrag.h"
#include "game/workshop/Tyre.h"
#include "game/workshop/WorkShop.h"

ENGINE_COMPONENT(ToolAutoWork, engine::Behaviour)

using engine::Rect;
using engine::Vec2;

namespace {

/// Seconds from the tool's resting place to the start of its first stroke.
constexpr float kTravelSeconds = 0.4f;
/// Frames the virtual press may wait for the tool to take it before giving up.
constexpr int kPickUpFrames = 6;

bool screenBox(engine::World& world, const engine::Object& o, Vec2& lo, Vec2& hi) {
  engine::Camera* cam = engine::Camera::main(world);
  auto* sprite = o.getComponent<engine::SpriteRenderer>();
  if (!cam || !sprite) return false;
  const engine::Bounds b = sprite->bounds();
  const engine::Vec3 a = cam->worldToScreenPoint(b.min), c = cam->worldToScreenPoint(b.max);
  lo = {std::min(a.x, c.x), std::min(a.y, c.y)};
  hi = {std::max(a.x, c.x), std::max(a.y, c.y)};
  return hi.x > lo.x && hi.y > lo.y;
}

}  // namespace

void ToolAutoWork::onBuilt() {
  // The tool registers with the focus each time it comes on: the service is made with the scene.
  world().service<engine::Focus>();
}

void ToolAutoWork::onEnable() {
  engine::Focus::Pressable p;
  p.where = [this](Rect& r) { return (atRest() || state_ != State::Idle) && screenRect(r); };
  p.press = [this](bool down) { press(down); };
  focusTarget_ = world().service<engine::Focus>().add(&object(), std::move(p));
}

void ToolAutoWork::onDisable() {
  focusTarget_.end();
  stop();
}

bool ToolAutoWork::atRest() const {
  auto* col = getComponent<engine::Collider2D>();
  auto* drag = getComponent<ItemsDrag>();
  return col && col->enabled() && drag && !drag->isColide;
}

bool ToolAutoWork::screenRect(Rect& out) const {
  Vec2 lo, hi;
  if (!screenBox(world(), object(), lo, hi)) return false;
  out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

Vec2 ToolAutoWork::toolOnScreen() const {
  engine::Camera* cam = engine::Camera::main(world());
  return cam ? cam->worldToScreenPoint(transform().position()).xy() : Vec2{};
}

bool ToolAutoWork::workArea(Vec2& lo, Vec2& hi, int& strokes) const {
  WorkShop* ws = WorkShop::onMainCamera(world());
  engine::Object* car = ws ? ws->car.get() : nullptr;
  if (!car) return false;
  if (object().name() == "brush") {
    // The tyre whose turn it is, and only that one: the other does not count yet.
    for (int index : {7, 8})
      if (engine::Object* t = car->child(index)) {
        auto* tyre = t->getComponent<Tyre>();
        if (tyre && tyre->check && screenBox(world(), *t, lo, hi)) {
          strokes = std::max(1, tyreStrokes);
          return true;
        }
      }
    return false;
  }
  if (!screenBox(world(), *car, lo, hi)) return false;
  // The middle of the body: its corners are glass and air.
  const Vec2 pad{(hi.x - lo.x) * 0.12f, (hi.y - lo.y) * 0.18f};
  lo = lo + pad;
  hi = hi - pad;
  strokes = std::max(1, bodyStrokes);
  return true;
}

Vec2 ToolAutoWork::pathPoint(float t) const {
  const Vec2 start{lo_.x, hi_.y};
  if (t < kTravelSeconds) {
    const float k = t / kTravelSeconds;
    return from_ + (start - from_) * k;
  }
  // Strokes back and forth, row by row from the top down and up again, over and over.
  const float u = (t - kTravelSeconds) / std::max(0.05f, strokeSeconds);
  const long k = static_cast<long>(std::floor(u));
  const float frac = u - static_cast<float>(k);
  const long n = strokes_;
  const long r = n > 1 ? k % (2 * n - 2) : 0;
  const long row = r < n ? r : 2 * n - 2 - r;
  const float rowT = n > 1 ? static_cast<float>(row) / static_cast<float>(n - 1) : 0.5f;
  const float along = k % 2 == 0 ? frac : 1 - frac;
  return {lo_.x + (hi_.x - lo_.x) * along, hi_.y - (hi_.y - lo_.y) * rowT};
}

void ToolAutoWork::press(bool down) {
  if (down) {
    if (state_ != State::Idle) {
      // A second press ends a toggled or tapped run; a held key's run ends with its release.
      if (source_ != Source::Key) stop();
      return;
    }
    source_ = PlaySettings::toolPressToggles(world()) ? Source::Toggle : Source::Key;
    keyHeld_ = true;
    state_ = State::Waiting;
    return;
  }
  keyHeld_ = false;
  if (source_ == Source::Key && state_ != State::Idle) stop();
}

void ToolAutoWork::startUntilDone() {
  if (state_ != State::Idle) return;
  source_ = Source::Tap;
  state_ = State::Waiting;
}

void ToolAutoWork::stop() {
  if (state_ == State::Working)
    if (auto* focus = world().findService<engine::Focus>()) focus->releasePointer();
  state_ = State::Idle;
}

void ToolAutoWork::onFrame() {
  engine::Focus& focus = world().service<engine::Focus>();
  // A tool that has just come in takes the ring from a player on keys: it is what comes next.
  const bool rest = atRest();
  if (rest && !wasAtRest_ && state_ == State::Idle && focus.visible() && !focus.scanning()) focus.focus(&object());
  wasAtRest_ = rest;
  if (state_ == State::Idle) return;
  if (state_ == State::Waiting) {
    if (!atRest() || focus.pointerHeld() || world().service<engine::Input>().mouseButton()) return;
    // Pressed where it rests, as a finger would: the tool takes the press and follows.
    from_ = toolOnScreen();
    focus.holdPointer(from_);
    state_ = State::Working;
    framesPressed_ = 0;
    pickedUp_ = false;
    clock_ = 0;
    return;
  }
  if (!focus.pointerHeld()) {  // a hand took the screen back
    state_ = State::Idle;
    return;
  }
  auto* drag = getComponent<ItemsDrag>();
  if (!pickedUp_) {
    if (drag && drag->isColide) {
      pickedUp_ = true;
    } else if (++framesPressed_ > kPickUpFrames) {
      stop();
      return;
    }
    focus.holdPointer(from_);
    return;
  }
  // The activity ended (the workshop took the tool) or the tool was let go some other way.
  if (!drag || !drag->isColide) {
    stop();
    return;
  }
  clock_ += world().time().deltaTime;
  if (!workArea(lo_, hi_, strokes_)) {
    focus.holdPointer(from_);
    return;
  }
  focus.holdPointer(pathPoint(clock_));
}

void ToolAutoWork::onPointerDown() {
  engine::Input& in = world().service<engine::Input>();
  handPress_ = !in.virtualPointerHeld();
  handDown_ = in.mousePosition();
}

void ToolAutoWork::onPointerUp() {
  if (!handPress_) return;
  handPress_ = false;
  // A tap: pressed and let go where it landed (a finger's wobble allowed).
  const Vec2 d = world().service<engine::Input>().mousePosition() - handDown_;
  const float slack = 12.0f * std::max(1.0f, world().service<engine::Input>().screenHeight() / 720.0f);
  if (d.x * d.x + d.y * d.y <= slack * slack) startUntilDone();
}
