#include "game/workshop/WorkShop.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"
#include "game/canvas/VelmorMasking.h"
#include "game/road/LevelSelection.h"
#include "game/workshop/GeneralFunctions.h"
#include "game/workshop/ItemsDrag.h"
#include "game/workshop/ScaleUpDownIndication.h"
#include "game/workshop/ToolAutoWork.h"
#include "game/workshop/Tyre.h"
#include "game/workshop/terynaam.h"

ENGINE_COMPONENT(WorkShop, engine::Behaviour)

using engine::Color;
using engine::Object;
using engine::SpriteRenderer;
using engine::Vec3;

namespace {

constexpr Color kClear{1, 1, 1, 0};
constexpr Color kOpaque{1, 1, 1, 1};
/// Where a finished tool goes (off the right edge of the screen).
constexpr Vec3 kToolExit{15, 1.03f, 0};

// A null object counts as one without a sprite: either way the log names `what` and the caller
// gets nullptr, so lookups can be passed in unchecked.
SpriteRenderer* spriteOf(Object* o, const char* what) {
  SpriteRenderer* s = o ? o->getComponent<SpriteRenderer>() : nullptr;
  if (!s) engine::Log::error(std::string("WorkShop: no sprite on ") + what, o);
  return s;
}

void tint(Object* o, Color c, const char* what) {
  if (SpriteRenderer* s = spriteOf(o, what)) s->color = c;
}

/// The sprite's tint from its value now to `end` (the render module has no tint helper).
void tweenTint(engine::World& world, Object* o, Color end, float duration, const char* what) {
  SpriteRenderer* s = spriteOf(o, what);
  if (!s) return;
  engine::Ref<SpriteRenderer> ref(s);
  // Reads and writes go through the Ref because the sprite can disappear during a fade of several
  // seconds; the setter then does nothing.
  world.service<engine::Tweens>().to(
      engine::TweenTarget::of(*s), [ref] { return ref ? ref->color : Color{}; },
      [ref](Color c) {
        if (ref) ref->color = c;
      },
      end, duration);
}

void switchCollider(Object& o, bool on) {
  if (auto* col = o.getComponent<engine::Collider2D>()) {
    col->setEnabled(on);
  } else {
    engine::Log::error("WorkShop: the tool has no 2D collider", &o);
  }
}

void switchHint(Object& o, bool on) {
  // The hint is optional, so unlike a missing collider its absence is not logged.
  if (auto* hint = o.getComponent<ScaleUpDownIndication>()) hint->setEnabled(on);
}

// Passes null through, so lookups can be chained, as in childOf(carChild(5), 0).
Object* childOf(Object* o, int index) { return o ? o->child(index) : nullptr; }

/// `o` is `root` or lies under it.
bool isWithin(const Object* o, const Object& root) {
  // Starts at `o` itself, so the root counts as within; a null `o` gives false.
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

}  // namespace

WorkShop* WorkShop::onMainCamera(engine::World& world) {
  engine::Camera* cam = engine::Camera::main(world);
  return cam ? cam->object().getComponent<WorkShop>() : nullptr;
}

Object* WorkShop::tool(int index, const char* what) const {
  // The range is checked before the cast to an unsigned index; -1 or an index past the list ends
  // as nullptr and a log line.
  Object* o = (index >= 0 && index < static_cast<int>(items.size())) ? items[static_cast<size_t>(index)].get() : nullptr;
  if (!o) engine::Log::error("WorkShop: no tool " + std::to_string(index) + " for " + what, &object());
  return o;
}

Object* WorkShop::carChild(int index) const {
  Object* c = car.get();
  if (!c) {
    engine::Log::error("WorkShop: no active car", &object());
    return nullptr;
  }
  return c->child(index);
}

void WorkShop::playButtonClick() {
  Object* click = world().find("Button Click");
  auto* source = click ? click->getComponent<engine::AudioSource>() : nullptr;
  if (source) {
    source->play();
  } else {
    engine::Log::error("WorkShop: the scene has no object \"Button Click\" with an audio source", &object());
  }
}

void WorkShop::onBuilt() {
  // Every step of the workshop's sequence moves something: the tweens come with the scene.
  world().service<engine::Tweens>();
}

void WorkShop::onStart() {
  counter = 0;
  myCar = LevelSelection::selectedCar(world());
  car = (myCar >= 0 && myCar < static_cast<int>(cars.size())) ? cars[static_cast<size_t>(myCar)] : engine::Ref<Object>();
  if (Object* c = car.get()) {
    c->setActive(true);
    // Its painting layers that come on later in play have their buffers made now.
    c->forEachInChildren<VelmorMasking>([](VelmorMasking* v) { v->prepareBuffers(); }, true);
  } else {
    engine::Log::error("WorkShop: no car " + std::to_string(myCar) + " in the car list", &object());
  }
  activitiesEnded_ = 0;
  // Every tool can also work by itself, for a child who presses or taps instead of dragging.
  for (auto& item : items)
    if (Object* t = item.get(); t && !t->getComponent<ToolAutoWork>()) t->addComponent<ToolAutoWork>();
  // Stickers on a muddy car make no sense: the scene says after how many activities they come.
  if (activitiesBeforeDecoration > 0)
    if (Object* w = btnWork.get()) w->setActive(false);
  ActivateButton();
}

void WorkShop::ActivateButton() {
  if (counter == 4) counter = 3;
  for (auto& b : buttons)
    if (b) b->interactable = false;
  if (counter < static_cast<int>(buttons.size())) {
    engine::Button* b = buttons[static_cast<size_t>(counter)].get();
    if (!b) return;
    b->interactable = true;
    if (auto* anim = b->getComponent<engine::Animator>()) anim->setEnabled(true);
    // A player on keys finds the ring on what comes next (scanning goes round by itself).
    if (auto* focus = world().findService<engine::Focus>(); focus && focus->visible() && !focus->scanning())
      focus->focus(&b->object());
  }
}

void WorkShop::ButtonClick() {
  engine::EventSystem* es = engine::EventSystem::current(world());
  // The pressed button is known only as the selected UI object, so this must run while the click
  // still holds the selection.
  Object* pressed = es ? es->selectedUiObject() : nullptr;
  if (pressed) {
    // Locked at once, so a second click cannot bring the tool in again while it is sliding.
    if (auto* b = pressed->getComponent<engine::Button>()) b->interactable = false;
    if (auto* anim = pressed->getComponent<engine::Animator>()) anim->setEnabled(false);
  } else {
    engine::Log::error("WorkShop: no selected button to lock", &object());
  }
  playButtonClick();
  if (counter >= static_cast<int>(buttons.size())) return;

  Object* t = tool(counter, "ButtonClick");
  if (!t) return;
  t->setActive(true);
  // Done before the slide, so the surface is ready to be worked by the time the tool can be picked
  // up.
  refreshFinishedSurfaces(*t);
  const float x = t->name() == "brush" ? 2.74f : 4.5f;
  engine::Ref<WorkShop> self(this);
  engine::tweenMoveX(world().service<engine::Tweens>(), t->transform(), x, 1.0f).onComplete([self] {
    WorkShop* ws = self.get();
    if (!ws) return;
    // The tool that is current when the entry ends, as the sequence may have moved on.
    if (Object* now = ws->tool(ws->counter, "the end of its entry")) {
      switchCollider(*now, true);
      switchHint(*now, true);
      // A finger that pressed the tool while it was still sliding in and stayed down gets it.
      if (auto* col = now->getComponent<engine::Collider2D>())
        ws->world().service<engine::PointerRouter>().pickUpHeldPointer(*col);
    }
  });
}

void WorkShop::AfterActivity() {
  Object* t = tool(counter, "AfterActivity");
  if (!t) return;
  auto* drag = t->getComponent<ItemsDrag>();
  if (!drag) {
    engine::Log::error("WorkShop: the tool has no ItemsDrag", t);
    return;
  }
  if (drag->popUpSound && drag->popUp) drag->popUp->stop();

  if (GeneralFunctions* gf = GeneralFunctions::instance(world()).get()) {
    gf->yahoo();
  } else {
    engine::Log::error("WorkShop: no GeneralFunctions in the scene for the appreciation", &object());
  }

  drag->isColide = false;
  switchCollider(*t, false);
  tint(drag->ind.get(), kClear, "the tool's indicator");

  // The second tyre ends while the brush (tool 2) is in the hand and the end treatment goes to
  // tool 3: a tool still out with nothing left to clean goes away too instead of pulsing on.
  for (auto& other : items)
    if (Object* o = other.get(); o && o != t && o->activeSelf()) sendAway(*o);
  if (counter == 3)
    if (Object* tyre2 = carChild(8))
      if (auto* ty = tyre2->getComponent<Tyre>()) ty->check = false;

  Vec3 target = kToolExit;
  if (counter == 2) {
    Object* t2 = tool(2, "its return");
    if (auto* d2 = t2 ? t2->getComponent<ItemsDrag>() : nullptr) target = d2->originalPosition;
  }
  engine::Ref<WorkShop> self(this);
  engine::tweenMove(world().service<engine::Tweens>(), t->transform(), target, 0.5f).onComplete([self] {
    if (WorkShop* ws = self.get()) ws->activityEnd();
  });
}

// Rearranges the car for the next activity. The tool and the case are both chosen by counter, so
// it is raised only after them.
void WorkShop::activityEnd() {
  if (Object* t = tool(counter, "the end of its activity")) t->setActive(false);

  switch (counter) {
    case 0: {
      Object* body = carChild(0);
      // The watcher on the body serves two activities: it goes from fill to remove mode, and chek
      // arms it again so it can report the end of activity 1 too.
      if (auto* watcher = body ? body->getComponent<terynaam>() : nullptr) {
        watcher->fill = false;
        watcher->remove = true;
        watcher->chek = true;
      } else {
        engine::Log::error("WorkShop: car child 0 has no terynaam", &object());
      }
      if (auto* canvas = body ? body->getComponent<VelmorMasking>() : nullptr) {
        // Painting with alpha 0 rubs the surface out where the first activity filled it, now
        // following child 1 of tool 1.
        canvas->paintColor = engine::Color32{0, 0, 0, 0};
        canvas->objectToFollow = childOf(tool(1, "the body canvas to follow"), 1);
      } else {
        engine::Log::error("WorkShop: car child 0 has no VelmorMasking", &object());
      }
      Object* overlay = carChild(1);
      // These fades take 4 s and nothing waits for them: the next button unlocks below while they
      // still run.
      tweenTint(world(), overlay, kClear, 4.0f, "car child 1");
      tweenTint(world(), childOf(overlay, 0), kClear, 4.0f, "car child 1/0");
      break;
    }
    case 1: {
      if (Object* body = carChild(0)) body->setActive(false);
      Object* tyreCover = carChild(2);
      // The cover is made transparent and not switched off, since its child 0 is switched on
      // beneath it.
      tint(tyreCover, kClear, "car child 2");
      if (Object* surface = childOf(tyreCover, 0)) surface->setActive(true);
      Object* t2 = tool(2, "its indicator");
      // The tools are shared by all cars, so the indicator is taken from the active car before
      // tool 2 is used.
      if (auto* d2 = t2 ? t2->getComponent<ItemsDrag>() : nullptr) d2->ind = childOf(carChild(5), 0);
      break;
    }
    case 2: {
      // Tool 2 was switched off at the top of this method; it comes straight back, ready to be
      // grabbed, because the second tyre is worked without a button press.
      if (Object* t2 = tool(2, "the second tyre")) {
        t2->setActive(true);
        switchHint(*t2, true);
        switchCollider(*t2, true);
      }
      if (Object* first = carChild(2)) first->setActive(false);
      Object* tyreCover = carChild(3);
      tint(tyreCover, kClear, "car child 3");
      if (Object* surface = childOf(tyreCover, 0)) surface->setActive(true);
      Object* t3 = tool(3, "its indicator");
      if (auto* d3 = t3 ? t3->getComponent<ItemsDrag>() : nullptr) d3->ind = childOf(carChild(6), 0);
      Object* tyre1 = carChild(7);
      Object* tyre2 = carChild(8);
      // The mark moves from the first tyre to the second, so one of the two carries it at a time.
      if (auto* ty = tyre1 ? tyre1->getComponent<Tyre>() : nullptr) ty->check = false;
      if (auto* ty = tyre2 ? tyre2->getComponent<Tyre>() : nullptr) ty->check = true;
      break;
    }
    default:
      break;
  }

  ++counter;
  // counter 3 is reached while tool 2 still works on the second tyre, so no button unlocks yet.
  // When that tyre ends, counter goes to 4 and ActivateButton unlocks button 3.
  if (counter != 3) ActivateButton();
  // The equality holds at one activity end only: with 3, the first two ends do nothing and the
  // third shows the button. With 0 it never matches, as the count is at least 1 here.
  if (++activitiesEnded_ == activitiesBeforeDecoration) showDecorationButton();
}

// Removes a leftover tool without ending an activity: counter stays as it is and activityEnd is
// not called.
void WorkShop::sendAway(Object& o) {
  auto* d = o.getComponent<ItemsDrag>();
  if (d) {
    if (d->popUpSound && d->popUp) d->popUp->stop();
    if (d->particlesOn && d->particles) d->particles->stop();
    if (d->particlesCollision && d->particlesOnColide) d->particlesOnColide->stop();
    d->isColide = false;
    tint(d->ind.get(), kClear, "the tool's indicator");
  }
  if (auto* own = o.getComponent<engine::AudioSource>()) own->stop();
  switchCollider(o, false);
  switchHint(o, false);
  auto& tweens = world().service<engine::Tweens>();
  // Must come before the exit move, which is a tween of the same transform and would be killed
  // along with the pulse.
  tweens.kill(engine::TweenTarget::of(o.transform()));  // the hint pulse
  // The pulse can be cut at any size, so the captured scale is put back for the tool's next use.
  if (d) o.transform().setLocalScale(d->originalScale);
  engine::Ref<Object> ref(&o);
  // Once inactive, the tool no longer passes the activeSelf test in AfterActivity and is not sent
  // away twice.
  engine::tweenMove(tweens, o.transform(), kToolExit, 0.5f).onComplete([ref] {
    if (Object* gone = ref.get()) gone->setActive(false);
  });
}

void WorkShop::refreshFinishedSurfaces(Object& t) {
  // A tool brought back for an activity whose watcher has already fired (the polisher after
  // the polish, as button 3 unlocks again) would work a surface that can never end: give that
  // surface back its unworked look and arm its watcher again.
  Object* c = car.get();
  if (!c) return;
  c->forEachInChildren<terynaam>([&t](terynaam* watcher) {
    if (watcher->chek || !watcher->isActiveAndEnabled()) return;
    auto* canvas = watcher->getComponent<VelmorMasking>();
    if (!canvas || !isWithin(canvas->objectToFollow.get(), t)) return;
    if (watcher->remove) {
      canvas->ClearImageWithImage();
    } else if (watcher->fill) {
      canvas->ClearImageWithAlphaZero();
    } else {
      return;
    }
    watcher->chek = true;
  });
}

void WorkShop::showDecorationButton() {
  // The car is clean: the way on shows now, as every other button does when its time comes,
  // rather than waiting for a sticker.
  if (Object* next = btnNext.get()) next->setActive(true);
  Object* w = btnWork.get();
  if (!w) return;
  w->setActive(true);
  if (auto* anim = w->getComponent<engine::Animator>()) anim->setEnabled(true);
}

Object* WorkShop::decorationPanel() const {
  return (myCar >= 0 && myCar < static_cast<int>(decorations.size())) ? decorations[static_cast<size_t>(myCar)].get()
                                                                      : nullptr;
}

void WorkShop::StartDecoration() {
  playButtonClick();
  if (Object* w = btnWork.get()) w->setActive(false);
  Object* panel = decorationPanel();
  if (!panel) {
    engine::Log::error("WorkShop: no decoration panel for car " + std::to_string(myCar), &object());
    return;
  }
  auto& tweens = world().service<engine::Tweens>();
  // Without this the closing tween would go on pulling the panel's scale towards 0 against the
  // opening one.
  tweens.kill(engine::TweenTarget::of(panel->transform()));  // a close still under way
  engine::tweenScale(tweens, panel->transform(), Vec3{1, 1, 1}, 1.0f);
}

void WorkShop::CloseDecoration() {
  playButtonClick();
  if (Object* panel = decorationPanel()) {
    auto& tweens = world().service<engine::Tweens>();
    tweens.kill(engine::TweenTarget::of(panel->transform()));
    // The panel is hidden by scale alone and stays active, which is why opening it needs only a
    // tween back to 1.
    engine::tweenScale(tweens, panel->transform(), Vec3{0, 0, 1}, 0.3f);
  }
  showDecorationButton();
}

bool WorkShop::PlaceSticker(const engine::AssetRef<engine::Sprite>& sticker, engine::Vec3 at) {
  Object* c = car.get();
  Object* model = carChild(4);
  auto* body = c ? c->getComponent<SpriteRenderer>() : nullptr;
  auto* look = model ? model->getComponent<SpriteRenderer>() : nullptr;
  if (!body || !look || !sticker) return false;
  const engine::Bounds b = body->bounds();
  if (at.x < b.min.x || at.x > b.max.x || at.y < b.min.y || at.y > b.max.y) return false;
  std::vector<Object*> placed;
  for (int i = 0; i < c->childCount(); ++i)
    if (c->child(i)->name() == "Placed Sticker" && !c->child(i)->destroyRequested()) placed.push_back(c->child(i));
  if (static_cast<int>(placed.size()) >= kMostPlacedStickers) world().destroy(*placed.front());
  // A sibling of the sticker's own place (car child 4), after the children the workshop counts
  // by index, looking as that one does; each later one on top of the earlier ones.
  Object& s = world().createObject("Placed Sticker", c);
  s.transform().setLocalScale(model->transform().localScale());
  const engine::Vec3 local = c->transform().inverseTransformPoint(at);
  s.transform().setLocalPosition({local.x, local.y, model->transform().localPosition().z});
  auto& r = s.addComponent<SpriteRenderer>();
  r.sprite = sticker;
  r.color = kOpaque;
  r.sortingLayerName = look->sortingLayerName;
  r.sortingOrder = look->sortingOrder + 1 + static_cast<int>(placed.size());
  if (GeneralFunctions* gf = GeneralFunctions::instance(world()).get()) gf->yahoo();
  return true;
}

void WorkShop::Decoration(const engine::AssetRef<engine::Sprite>& sticker) {
  if (GeneralFunctions* gf = GeneralFunctions::instance(world()).get()) {
    gf->yahoo();
  } else {
    engine::Log::error("WorkShop: no GeneralFunctions in the scene for the appreciation", &object());
  }
  if (Object* next = btnNext.get()) next->setActive(true);
  if (SpriteRenderer* s = spriteOf(carChild(4), "car child 4")) {
    s->color = kOpaque;
    s->sprite = sticker;
  }
}
