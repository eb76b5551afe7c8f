#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Fingers and the mouse that a press table holds without growing.
constexpr std::size_t kRoomForPointers = 16;
}  // namespace

ENGINE_COMPONENT(EventSystem, Behaviour)

namespace {

bool isPressTarget(const Object& o) {
  if (o.getComponent<Button>()) return true;  // in any state: it still covers what is behind it
  const Image* first = o.getComponent<Image>();
  if (!first) return false;
  if (first->enabled() && first->raycastTarget) return true;
  for (const auto& c : o.components())  // a second image on the same object is rare
    if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->enabled() && img->raycastTarget) return true;
  return false;
}

bool quadContains(const Vec2 q[4], Vec2 p) {
  // A quad squeezed to a line or a point (an element scaled to 0) covers nothing; without this
  // every cross product below is 0 and every point would count as inside.
  float area2 = 0;
  for (int i = 0; i < 4; ++i) area2 += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
  if (!(std::fabs(area2) > 1e-6f)) return false;
  // Convex quad in either winding: p is on the same side of every edge.
  int pos = 0, neg = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = q[i], b = q[(i + 1) % 4];
    const float cr = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cr > 0) ++pos;
    if (cr < 0) ++neg;
  }
  return pos == 0 || neg == 0;
}

}  // namespace

Object* uiTargetAt(World& world, Vec2 screenPos) {
  UiSystem* ui = world.findService<UiSystem>();
  if (!ui) return nullptr;
  Object* hit = nullptr;
  ui->forEachElement([&](Object& o, UiCanvas&) {
    if (!isPressTarget(o)) return;
    Vec2 q[4];
    if (uiScreenQuad(o, q) && quadContains(q, screenPos)) hit = &o;  // later = drawn on top
  });
  return hit;
}

bool uiConsumesPointer(World& world, Vec2 screenPos) { return uiTargetAt(world, screenPos) != nullptr; }

EventSystem* EventSystem::current(World& world) {
  EventSystem* found = nullptr;
  world.forEachObject([&found](Object& o) {
    if (found || o.destroyRequested() || !o.getComponent<EventSystem>() || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* e = dynamic_cast<EventSystem*>(c.get()); e && e->enabled()) {
        found = e;
        return;
      }
  });
  return found;
}

void EventSystem::onEnable() {
  world().service<UiSystem>();
  hook_ = world().addHook(FrameSlot::UiPointer, [this] { process(); });
  pressed_.reserve(kRoomForPointers);
}

EventSystem::Press& EventSystem::pressOf(int pointer) {
  auto it = std::lower_bound(pressed_.begin(), pressed_.end(), pointer,
                             [](const std::pair<int, Press>& e, int p) { return e.first < p; });
  if (it == pressed_.end() || it->first != pointer) it = pressed_.insert(it, {pointer, Press{}});
  return it->second;
}

void EventSystem::onDisable() {
  hook_.end();
  for (auto& [pointer, press] : pressed_)
    if (Object* o = press.held ? press.target.get() : nullptr)
      if (Button* b = o->getComponent<Button>(); b && b->pressedBy_ > 0) {
        --b->pressedBy_;
        b->updateTint();
      }
  pressed_.clear();
}

bool EventSystem::overUi(int pointer, Vec2 pos) const {
  const long frame = world().time().frameCount;
  for (const OverAnswer& a : overAnswers_)
    if (a.frame == frame && a.pointer == pointer && a.pos == pos) return a.over;
  OverAnswer& slot = overAnswers_[nextAnswer_++ % overAnswers_.size()];
  slot = {frame, pointer, pos, uiTargetAt(world(), pos) != nullptr};
  return slot.over;
}

bool EventSystem::isPointerOverUi() const {
  return overUi(kMousePointer, world().service<Input>().mousePosition());
}

bool EventSystem::isPointerOverUi(int fingerId) const {
  if (fingerId == kMousePointer) return isPointerOverUi();
  for (const Touch& t : world().service<Input>().touches())
    if (t.fingerId == fingerId) return overUi(fingerId, t.position);
  return false;
}

void EventSystem::process() {
  Input& in = world().service<Input>();
  if (in.touchCount() > 0) {
    // The simulated mouse follows the first finger: handling fingers only counts each press once.
    touches_ = in.touches();  // a copy, in storage kept from frame to frame
    for (const Touch& t : touches_) {
      if (t.phase == TouchPhase::Began) press(t.fingerId, t.position);
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) release(t.fingerId, t.position);
    }
    return;
  }
  if (in.mouseButtonDown()) press(kMousePointer, in.mousePosition());
  if (in.mouseButtonUp()) release(kMousePointer, in.mousePosition());
}

bool EventSystem::heldByAnotherPointer(int pointer, const Object* o) const {
  if (!o) return false;
  for (const auto& [other, press] : pressed_)
    if (other != pointer && press.held && press.target.get() == o) return true;
  return false;
}

void EventSystem::press(int pointer, Vec2 pos) {
  Object* target = uiTargetAt(world(), pos);
  pressOf(pointer) = {true, Ref<Object>(target)};
  Button* b = target ? target->getComponent<Button>() : nullptr;
  if (b && b->acceptsPresses()) {
    ++b->pressedBy_;
    b->updateTint();
    selected_ = target;
    return;
  }
  // A second finger landing elsewhere must not take the selection from a button that another
  // finger is still holding: its click would then find no pressed button.
  if (!heldByAnotherPointer(pointer, selected_.get())) selected_ = nullptr;
  // A locked button answers; one still in its guard stays silent (it is not refusing, it has
  // not been seen long enough).
  if (b && b->isActiveAndEnabled() && !b->interactable) b->onRefusedPress.raise();
}

void EventSystem::release(int pointer, Vec2 pos) {
  auto it = std::find_if(pressed_.begin(), pressed_.end(), [pointer](const auto& e) { return e.first == pointer; });
  if (it == pressed_.end() || !it->second.held) return;
  Object* target = it->second.target.get();
  it->second = {};
  if (!target) return;
  Button* b = target->getComponent<Button>();
  if (!b || b->pressedBy_ == 0) return;  // pressed while it did not accept presses
  --b->pressedBy_;
  b->updateTint();
  if (b->acceptsPresses() && uiTargetAt(world(), pos) == target) b->click();
}

}  // namespace engine
