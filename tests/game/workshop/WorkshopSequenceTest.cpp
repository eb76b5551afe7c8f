// The activity sequence: unlocking buttons, bringing tools in, the watchers' thresholds, and
// what the end of each activity does to the tools and the car.
#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tween.h"

using namespace engine;
using wstest::Workshop;

namespace {

// Asking for the base type finds the tool's box collider. The tests read it as the sign that a
// tool can be picked up.
bool colliderOn(Object* o) { return o->getComponent<Collider2D>()->enabled(); }
bool hintOn(Object* o) { return o->getComponent<ScaleUpDownIndication>()->enabled(); }
// Keeps button order, so one comparison covers both the unlocked button and the locked rest.
std::vector<bool> interactable(const Workshop& s) {
  std::vector<bool> out;
  for (Button* b : s.buttons) out.push_back(b->interactable);
  return out;
}
float alphaOf(Object* o) { return o->getComponent<SpriteRenderer>()->color.a; }

/// Drives activities 0 .. n-1 to their end through the watchers, as a player would.
void finishActivities(Workshop& s, int n) {
  // Each turn must settle before the next, because the following button unlocks only after the
  // tool's exit.
  for (int a = 0; a < n; ++a) {
    // Activity 3, the second tyre, has no button of its own: the brush is still out from activity
    // 2.
    if (a < 3) s.bringIn(a);
    switch (a) {
      case 0: s.report(s.child(0), -60); break;
      // Same canvas as activity 0, but its watcher is now in remove mode and fires at 60.
      case 1: s.report(s.child(0), 60); break;
      case 2: s.report(s.tyreSurface(0), 70); break;
      case 3: s.report(s.tyreSurface(1), 70); break;
    }
    s.settle();
  }
}

TEST(WorkshopSequence, StartActivatesTheSelectedCarAndUnlocksOnlyButtonZero) {
  // Picks car 1 rather than the default 0, so the selection has to be honoured for this to pass.
  Workshop s(1);
  EXPECT_EQ(s.ws->car.get(), s.cars[1]);
  EXPECT_TRUE(s.cars[1]->activeSelf());
  EXPECT_FALSE(s.cars[0]->activeSelf());
  EXPECT_EQ(s.ws->counter, 0);
  EXPECT_EQ(interactable(s), (std::vector<bool>{true, false, false, false}));
  EXPECT_TRUE(s.animatorOf(0)->enabled());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(s.animatorOf(i)->enabled());
  EXPECT_TRUE(s.bodyWatcher()->chek);
}

TEST(WorkshopSequence, PressingAButtonLocksEverythingAndSlidesTheToolIn) {
  Workshop s;
  s.clickButton(0);
  EXPECT_EQ(interactable(s), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(s.animatorOf(0)->enabled());
  EXPECT_TRUE(s.buttonClick->isPlaying());
  EXPECT_TRUE(s.tools[0]->activeSelf());
  // The hint stays off during the slide and comes on once the tool has arrived.
  EXPECT_FALSE(hintOn(s.tools[0]));
  s.tw.run(1.05f);
  EXPECT_FLOAT_EQ(s.tools[0]->transform().position().x, 4.5f);
  EXPECT_FLOAT_EQ(s.tools[0]->transform().position().y, 1.03f);
  EXPECT_TRUE(colliderOn(s.tools[0]));
  EXPECT_TRUE(hintOn(s.tools[0]));
  // The hint pulses around the scale captured at start.
  s.tw.run(0.5f);
  // makeTool sets the scale to 0.8, so the pulse is 0.05 below it here.
  EXPECT_NEAR(s.tools[0]->transform().localScale().x, 0.75f, 1e-3f);
}

TEST(WorkshopSequence, TheBrushStopsAtItsOwnPlace) {
  Workshop s;
  // The brush's button is locked until two activities are done. Its stop, 2.74, differs from the
  // 4.5 of the other tools checked.
  finishActivities(s, 2);
  s.bringIn(2);
  EXPECT_FLOAT_EQ(s.tools[2]->transform().position().x, 2.74f);
}

// Fill fires at or below `value`, remove at or above `removeValue`, remove wins over fill,
// a disarmed watcher or one in neither mode does nothing, and a watcher fires once per arming.
TEST(WorkshopSequence, WatcherThresholds) {
  // One row of the threshold table. The limits are the body watcher's own, -50 and 60; line is the
  // expected log text, empty when nothing should fire.
  struct Case {
    const char* what;
    bool fill, remove, armed;
    float per;
    bool fires;
    const char* line;
  };
  const Case cases[] = {
      {"fill above value", true, false, true, -49.9f, false, ""},
      {"fill at value", true, false, true, -50.0f, true, "Filled"},
      {"fill below value", true, false, true, -80.0f, true, "Filled"},
      {"remove below removeValue", false, true, true, 59.9f, false, ""},
      {"remove at removeValue", false, true, true, 60.0f, true, "Removed"},
      {"remove above removeValue", false, true, true, 99.0f, true, "Removed"},
      {"both set: remove decides, fill's match ignored", true, true, true, -80.0f, false, ""},
      {"both set: remove fires", true, true, true, 60.0f, true, "Removed"},
      {"disarmed fill", true, false, false, -80.0f, false, ""},
      {"disarmed remove", false, true, false, 80.0f, false, ""},
      {"neither mode", false, false, true, -80.0f, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A firing changes the watcher, canvas and tool, so each row gets a fresh workshop.
    Workshop s;
    // The tool must be in with its collider on, because the collider going off is how the row
    // detects the end of the activity.
    s.bringIn(0);
    terynaam* w = s.bodyWatcher();
    w->fill = c.fill;
    w->remove = c.remove;
    w->chek = c.armed;
    // Drops the lines logged while the tool came in, so that index 0 below is the reported
    // percentage.
    s.tw.log().clear();
    s.report(s.child(0), c.per);
    // Stays armed only if it was armed and did not fire; a disarmed watcher must not arm itself.
    EXPECT_EQ(w->chek, c.armed && !c.fires);
    EXPECT_EQ(!colliderOn(s.tools[0]), c.fires) << "the activity ended";
    auto lines = s.tw.log().lines(LogLevel::Info);
    ASSERT_FALSE(lines.empty());
    if (c.fires && std::string(c.line) == "Removed") {
      // Remove logs one more line than fill, so its message sits at index 2 instead of 1.
      ASSERT_GE(lines.size(), 3u);
      EXPECT_EQ(lines[1], "Here 1");
      EXPECT_EQ(lines[2], "Removed");
    } else if (c.fires) {
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[1], "Filled");
    } else {
      EXPECT_EQ(lines.size(), 1u) << "only the percentage is logged";
    }
    // Once fired, the same watcher stays quiet.
    s.tw.log().clear();
    // No time passes between the two reports. After a settle the body watcher would be armed again
    // for the next activity, and silence here would prove nothing.
    s.report(s.child(0), c.per);
    EXPECT_FALSE(s.tw.log().contains("Filled") || s.tw.log().contains("Removed")) << "fires at most once";
  }
}

TEST(WorkshopSequence, AFiringWatcherResetsItsCanvas) {
  Workshop s;
  s.bringIn(0);
  VelmorMasking* c = s.bodyCanvas();
  // Changes the canvas first, so the count of 100 below cannot simply be the image it started
  // with.
  c->ClearImageWithAlphaZero();
  s.report(s.child(0), -60);  // fill fires: the canvas shows its clearing image again
  EXPECT_EQ(c->transparentPixelCount(), 100);  // the right half of the 20x10 image is clear
  s.settle();
  s.bringIn(1);
  s.report(s.child(0), 60);  // remove fires: every pixel transparent
  EXPECT_EQ(c->transparentPixelCount(), 200);
}

// Checks in three stages: what happens in the report itself, what the 0.5 s exit leaves behind,
// and the slower fade of the mud.
TEST(WorkshopSequence, EndOfActivityZero) {
  Workshop s;
  s.bringIn(0);
  s.report(s.child(0), -60);
  // At once: the tool is out of the player's hand, its sound stopped, its indicator hidden.
  EXPECT_FALSE(s.drags[0]->isColide);
  EXPECT_FALSE(colliderOn(s.tools[0]));
  EXPECT_TRUE(s.cameraSource->isPlaying()) << "praise clip";
  s.settle();
  EXPECT_FALSE(s.tools[0]->activeSelf());
  // Back at the parking place makeTool gave it.
  EXPECT_FLOAT_EQ(s.tools[0]->transform().position().x, 15.0f);
  terynaam* w = s.bodyWatcher();
  // The same watcher is turned round and armed again, while the canvas gets a zero-alpha paint
  // colour and follows the second tool's point, so the next activity removes what this one laid
  // down.
  EXPECT_FALSE(w->fill);
  EXPECT_TRUE(w->remove);
  EXPECT_TRUE(w->chek);
  EXPECT_EQ(s.bodyCanvas()->paintColor, (Color32{0, 0, 0, 0}));
  EXPECT_EQ(s.bodyCanvas()->objectToFollow.get(), s.tools[1]->child(1));
  EXPECT_EQ(s.ws->counter, 1);
  EXPECT_EQ(interactable(s), (std::vector<bool>{false, true, false, false}));
  // The mud and its dust fade out over 4 s.
  s.tw.run(2.0f);
  // The fade began during the settle, so 2.0 to 2.6 s have passed here, inside the 4 s; after the
  // next run it is at least 4.1 s.
  EXPECT_GT(alphaOf(s.child(1)), 0.0f);
  EXPECT_LT(alphaOf(s.child(1)), 1.0f);
  s.tw.run(2.1f);
  EXPECT_EQ(alphaOf(s.child(1)), 0.0f);
  EXPECT_EQ(alphaOf(s.child(1)->child(0)), 0.0f);
}

TEST(WorkshopSequence, EndOfActivityOne) {
  Workshop s;
  finishActivities(s, 2);
  EXPECT_FALSE(s.child(0)->activeSelf());
  EXPECT_TRUE(s.bodyCanvas()->OnPrecentageAlphaChange.empty()) << "its watcher stopped listening";
  // The cover is hidden by alpha and stays active, because the surface to be scrubbed is its child
  // and would go inactive with it.
  EXPECT_EQ(alphaOf(s.child(2)), 0.0f);
  EXPECT_TRUE(s.tyreSurface(0)->activeSelf());
  EXPECT_FALSE(s.tyreSurface(1)->activeSelf());
  // The brush had no indicator until now; it gets the hand under the first hint holder.
  EXPECT_EQ(s.drags[2]->ind.get(), s.child(5)->child(0));
  EXPECT_EQ(s.ws->counter, 2);
  EXPECT_EQ(interactable(s), (std::vector<bool>{false, false, true, false}));
}

TEST(WorkshopSequence, EndOfActivityTwoKeepsTheBrushReadyWherePickedUp) {
  Workshop s;
  finishActivities(s, 2);
  s.bringIn(2);
  // The player picks the brush up and scrubs the first tyre.
  Vec3 rest = s.tools[2]->transform().position();
  s.press(rest);
  s.drag({-3.5f, -2.5f, 0});
  // Without a hold, the return to the resting place below would pass without testing anything.
  ASSERT_TRUE(s.drags[2]->isColide);
  s.report(s.tyreSurface(0), 70);
  s.settle();
  Object* brush = s.tools[2];
  EXPECT_TRUE(brush->activeSelf());
  EXPECT_NEAR(brush->transform().position().x, rest.x, 1e-4f);
  EXPECT_NEAR(brush->transform().position().y, rest.y, 1e-4f);
  EXPECT_TRUE(colliderOn(brush));
  EXPECT_TRUE(hintOn(brush));
  EXPECT_FALSE(s.child(2)->activeSelf());
  EXPECT_EQ(alphaOf(s.child(3)), 0.0f);
  EXPECT_TRUE(s.tyreSurface(1)->activeSelf());
  EXPECT_EQ(s.drags[3]->ind.get(), s.child(6)->child(0));
  EXPECT_FALSE(s.child(7)->getComponent<Tyre>()->check);
  EXPECT_TRUE(s.child(8)->getComponent<Tyre>()->check);
  // The counter has moved on to 3, yet its button waits for the second tyre.
  EXPECT_EQ(s.ws->counter, 3);
  EXPECT_EQ(interactable(s), (std::vector<bool>{false, false, false, false})) << "no button unlocks";
  // Ends the old hold, so that the press after it is a new grab.
  s.release({-3.5f, -2.5f, 0});
  // The brush serves the second tyre: it can be grabbed again.
  s.press(rest);
  EXPECT_TRUE(s.drags[2]->isColide);
}

TEST(WorkshopSequence, ButtonThreeUnlocksAfterTheSecondTyreAndAgainAfterTheDryer) {
  Workshop s;
  finishActivities(s, 3);
  // Reported without a button press, since the brush stayed out after the first tyre.
  s.report(s.tyreSurface(1), 70);
  s.settle();
  // The second tyre unlocks the button without advancing the counter.
  EXPECT_EQ(s.ws->counter, 3);
  EXPECT_EQ(interactable(s), (std::vector<bool>{false, false, false, true}));
  EXPECT_TRUE(s.animatorOf(3)->enabled());
  EXPECT_FALSE(s.tools[2]->activeSelf()) << "the brush has nothing left to clean and goes";
  EXPECT_FALSE(s.tools[3]->activeSelf());

  // The dryer's activity, on the polish canvas the scene provides.
  s.bringIn(3);
  EXPECT_TRUE(s.tools[3]->activeSelf());
  EXPECT_FLOAT_EQ(s.tools[3]->transform().position().x, 4.5f);
  // The polish watcher fills at -50 or lower, so -60 ends the dryer's activity.
  s.report(s.polish(), -60);
  s.settle();
  EXPECT_FALSE(s.tools[3]->activeSelf());
  // The counter stays at 3 and the same button unlocks again, so the dryer can be used repeatedly.
  EXPECT_EQ(s.ws->counter, 3);
  EXPECT_EQ(interactable(s), (std::vector<bool>{false, false, false, true}));
  s.bringIn(3);
  EXPECT_TRUE(s.tools[3]->activeSelf()) << "pressing it brings the dryer in again";
}

TEST(WorkshopSequence, AButtonPressPastTheLastButtonOnlyClicksAndLocks) {
  Workshop s;
  // Set by hand to the number of buttons, one past the last index, so there is no tool for the
  // press to bring in. Button 3 is also unlocked by hand, as only button 0 is at the start.
  s.ws->counter = 4;
  s.buttons[3]->interactable = true;
  s.clickButton(3);
  EXPECT_FALSE(s.buttons[3]->interactable);
  EXPECT_TRUE(s.buttonClick->isPlaying());
  EXPECT_FALSE(s.tools[3]->activeSelf());
  EXPECT_EQ(s.ws->counter, 4);
}

TEST(WorkshopSequence, StickersReplaceEachOtherAndShowNext) {
  Workshop s;
  // Called directly, with no activity finished first.
  s.ws->StartDecoration();
  EXPECT_FALSE(s.btnWork->activeSelf());
  EXPECT_TRUE(s.buttonClick->isPlaying());
  s.tw.run(1.05f);
  EXPECT_EQ(s.panels[0]->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(s.panels[1]->transform().localScale(), (Vec3{0, 0, 1}));
  auto a = wstest::boxSprite(1, 1), b = wstest::boxSprite(1, 1);
  s.ws->Decoration(a);
  // Applied with no frame in between: the second sticker must take over the one renderer, car
  // child 4, which began without a sprite and fully transparent.
  s.ws->Decoration(b);
  auto* sticker = s.child(4)->getComponent<SpriteRenderer>();
  EXPECT_EQ(sticker->sprite, b);
  EXPECT_EQ(sticker->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(s.btnNext->activeSelf());
}

}  // namespace
