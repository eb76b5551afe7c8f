// Pointer press, drag and release routed to the topmost 2D collider under the pointer.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/PointerRouter.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

using namespace engine;
using namespace physicstest;
using testkit::TestWorld;

namespace {

// One row of the ordering table: how A and B are drawn, and which of them must receive the press.
// Layer and order are ignored for an object without a sprite.
struct Layering {
  const char* name;
  // Sprite of each object: has one, layer, order. The object made second is drawn later on ties.
  bool spriteA;
  const char* layerA;
  int orderA;
  bool spriteB;
  const char* layerB;
  int orderB;
  const char* winner;
};

// Null when no press is held, which is how the tests see that a release or a destroyed object
// ended it.
Object* w_pressed(TestWorld& tw) { return tw.world().service<PointerRouter>().pressedObject(); }

}  // namespace

TEST(PointerRouting, TheTopmostColliderByDrawingOrderTakesThePress) {
  // The layer is compared first, then the order, then which is drawn later. In the fourth row A
  // has no sprite and ranks as Default 0, which beats B's order of -1 although B was made later.
  const Layering cases[] = {
      {"higher order wins", true, "Default", 3, true, "Default", 1, "A"},
      {"higher layer beats order", true, "Above", 0, true, "Default", 50, "A"},
      {"tie: drawn later wins", true, "Default", 0, true, "Default", 0, "B"},
      {"no sprite counts as Default 0", false, "", 0, true, "Default", -1, "A"},
      {"no sprites: made later wins", false, "", 0, false, "", 0, "B"},
  };
  for (const Layering& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    Object *a = nullptr, *b = nullptr;
    tw.build([&](World& w) {
      SortingLayers::of(w).add("Above", 1);
      addCamera(w);
      a = &addBox(w, "A", {0, 0}, {2, 2});
      // A covers x from -1 to 1 and B from -0.5 to 1.5, so the press at x = 0.25 lies inside both
      // and only the drawing order can decide.
      b = &addBox(w, "B", {0.5f, 0}, {2, 2});
      if (c.spriteA) {
        auto& s = a->addComponent<SpriteRenderer>();
        s.sortingLayerName = c.layerA;
        s.sortingOrder = c.orderA;
      }
      if (c.spriteB) {
        auto& s = b->addComponent<SpriteRenderer>();
        s.sortingLayerName = c.layerB;
        s.sortingOrder = c.orderB;
      }
    });
    Vec2 p = px(0.25f, 0);
    tw.mouseDown(p.x, p.y);
    tw.mouseUp(p.x, p.y);
    Object* won = std::string(c.winner) == "A" ? a : b;
    Object* lost = won == a ? b : a;
    // The release comes at the same pixel as the press, so no drag is expected between them.
    EXPECT_EQ(rec(*won).events, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(rec(*lost).events.empty());
  }
}

TEST(PointerRouting, DragAndReleaseReachThePressedObjectWhereverThePointerGoes) {
  TestWorld tw;
  Object *tool = nullptr, *other = nullptr;
  tw.build([&](World& w) {
    addCamera(w);
    tool = &addBox(w, "Tool", {0, 0});
    other = &addBox(w, "Other", {4, 0});
  });
  // Other spans x from 3.5 to 4.5, so away lands on it, while nowhere is clear of both boxes.
  Vec2 on = px(0, 0), away = px(4, 0), nowhere = px(-6, 3);
  tw.mouseDown(on.x, on.y);
  EXPECT_EQ(w_pressed(tw), tool);
  tw.mouseMove(away.x, away.y);  // over the other collider now
  tw.mouseMove(nowhere.x, nowhere.y);
  tw.mouseUp(nowhere.x, nowhere.y);
  // Extra frames after the release, to show that nothing is delivered late or twice.
  tw.step(3);
  EXPECT_EQ(rec(*tool).events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  EXPECT_TRUE(rec(*other).events.empty());
  EXPECT_EQ(w_pressed(tw), nullptr);

  // A press on empty space reaches nobody, and its drag and release neither.
  tw.mouseDown(nowhere.x, nowhere.y);
  tw.mouseMove(on.x, on.y);
  tw.mouseUp(on.x, on.y);
  // Still the four events of the first press, although this pointer moved onto the tool and was
  // released there.
  EXPECT_EQ(rec(*tool).events.size(), 4u);
}

TEST(PointerRouting, ADisabledColliderGetsNothingAndThePressFallsThrough) {
  TestWorld tw;
  Object *top = nullptr, *below = nullptr;
  tw.build([&](World& w) {
    addCamera(w);
    below = &addBox(w, "Below", {0, 0}, {3, 3});
    // Made second, so Top would win the tie if it were enabled. Below is reached only because Top
    // is switched off.
    top = &addBox(w, "Top", {0, 0});
  });
  top->getComponent<BoxCollider2D>()->setEnabled(false);
  Vec2 p = px(0, 0);
  tw.mouseDown(p.x, p.y);
  tw.mouseUp(p.x, p.y);
  EXPECT_TRUE(rec(*top).events.empty());
  EXPECT_EQ(rec(*below).events, (std::vector<std::string>{"down", "up"}));

  // An inactive object's collider neither.
  below->setActive(false);
  // The earlier press left events here; without clearing them the check for emptiness would fail.
  rec(*below).events.clear();
  tw.mouseDown(p.x, p.y);
  tw.mouseUp(p.x, p.y);
  EXPECT_TRUE(rec(*below).events.empty());
  EXPECT_TRUE(rec(*top).events.empty());
}

TEST(PointerRouting, AColliderSwitchedOffMidDragDropsThePress) {
  TestWorld tw;
  Object* tool = nullptr;
  tw.build([&](World& w) {
    addCamera(w);
    tool = &addBox(w, "Tool", {0, 0});
  });
  // The tool reaches only 0.5 from its centre, so q lies outside it and the drag there arrives
  // because of the held press.
  Vec2 p = px(0, 0), q = px(1, 1);
  tw.mouseDown(p.x, p.y);
  tw.mouseMove(q.x, q.y);
  auto* box = tool->getComponent<BoxCollider2D>();
  box->setEnabled(false);
  // This move is back over the tool, yet gives no drag: the press is lost as soon as the pointer
  // moves with the collider off.
  tw.mouseMove(p.x, p.y);
  box->setEnabled(true);  // back on before the release: the press stays dropped
  tw.mouseMove(q.x, q.y);
  tw.mouseUp(q.x, q.y);
  EXPECT_EQ(rec(*tool).events, (std::vector<std::string>{"down", "drag"}));

  // The next press works again.
  tw.mouseDown(p.x, p.y);
  tw.mouseUp(p.x, p.y);
  EXPECT_EQ(rec(*tool).count("down"), 2);
  // Two presses but a single release, because the dropped press never got its own.
  EXPECT_EQ(rec(*tool).count("up"), 1);
}

TEST(PointerRouting, UiUnderThePointerTakesThePress) {
  TestWorld tw;
  Object* tool = nullptr;
  Object* button = nullptr;
  tw.build([&](World& w) {
    addCamera(w);
    tool = &addBox(w, "Tool", {0, 0}, {4, 4});
    w.createObject("EventSystem").addComponent<EventSystem>();
    Object& canvas = w.createObject("Canvas");
    canvas.addComponent<UiCanvas>();
    button = &w.createObject("Button", &canvas);
    button->transform().setLocalPosition({0, 0, 0});  // screen centre, over the tool
    button->addComponent<UiRect>().size = {100, 100};
    button->addComponent<Image>();
    button->addComponent<Button>();
  });
  // The point beside is 108 pixels right of and above the centre. The tool reaches 144 pixels each
  // way, so it is there too, but the button is not.
  Vec2 centre = px(0, 0), beside = px(1.5f, 1.5f);
  tw.mouseDown(centre.x, centre.y);
  tw.mouseMove(beside.x, beside.y);
  tw.mouseUp(beside.x, beside.y);
  // The pointer was dragged off the button and released over the tool. The press stays with the UI
  // it began on, so the tool hears neither.
  EXPECT_TRUE(rec(*tool).events.empty());

  // Beside the button the tool is pressed, also by a finger (the simulated mouse).
  tw.touchDown(3, beside.x, beside.y);
  tw.touchMove(3, centre.x, centre.y);
  // The reverse case: the finger lifts over the button, but the press began on the tool, so the
  // tool gets the release.
  tw.touchUp(3, centre.x, centre.y);
  EXPECT_EQ(rec(*tool).events, (std::vector<std::string>{"down", "drag", "up"}));
  rec(*tool).events.clear();

  // A finger that presses on the button does not reach the tool.
  tw.touchDown(4, centre.x, centre.y);
  tw.touchUp(4, centre.x, centre.y);
  EXPECT_TRUE(rec(*tool).events.empty());
}

TEST(PointerRouting, DestroyingThePressedObjectEndsThePressQuietly) {
  TestWorld tw;
  Object* tool = nullptr;
  tw.build([&](World& w) {
    addCamera(w);
    tool = &addBox(w, "Tool", {0, 0});
  });
  Vec2 p = px(0, 0);
  tw.mouseDown(p.x, p.y);
  // Destroyed while the press is held. The pointer tool is not used after this; the checks go
  // through the router and the log instead.
  tw.world().destroy(*tool);
  // Five pixels are about 0.07 units, still inside where the tool was, so a living tool would have
  // been sent this drag.
  tw.mouseMove(p.x + 5, p.y);
  tw.mouseUp(p.x + 5, p.y);
  EXPECT_EQ(tw.world().service<PointerRouter>().pressedObject(), nullptr);
  EXPECT_TRUE(tw.log().lines(LogLevel::Error).empty());
}
