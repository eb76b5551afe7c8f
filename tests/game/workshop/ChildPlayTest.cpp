// The workshop as a child meets it: a polish that can be done again, a brush that goes once
// both tyres are clean, stickers only on a clean car, two fingers on the buttons at once, presses
// on locked buttons and on a tool that is still sliding in.
#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/EventSystem.h"
#include "game/workshop/ActiveTyreHint.h"

using namespace engine;
using wstest::Workshop;

namespace {

std::vector<bool> interactable(const Workshop& s) {
  std::vector<bool> out;
  for (Button* b : s.buttons) out.push_back(b->interactable);
  return out;
}

/// Drives activities 0 .. n-1 (n up to 4) to their end through the watchers.
void finishActivities(Workshop& s, int n) {
  for (int a = 0; a < n; ++a) {
    if (a < 3) s.bringIn(a);
    switch (a) {
      case 0: s.report(s.child(0), -60); break;
      case 1: s.report(s.child(0), 60); break;
      case 2: s.report(s.tyreSurface(0), 70); break;
      case 3: s.report(s.tyreSurface(1), 70); break;
    }
    s.settle();
  }
}

Vec2 buttonAt(const Workshop& s, int i) {
  Vec3 p = s.buttons[static_cast<size_t>(i)]->transform().localPosition();
  return {640 + p.x, 360 - p.y};
}

/// Transparent pixels of a canvas's buffer (all of them after a clear to alpha zero).
int transparentCount(VelmorMasking* c) { return static_cast<int>(c->transparentPixelCount()); }

}  // namespace

// Button 3 unlocks again after the polish and brings the dryer back: its polish starts fresh
// and ends again, with the praise, the dryer leaving and button 3 lit again. Every round.
TEST(ChildPlay, EveryPolishEndsWithItsPraise) {
  Workshop s;
  finishActivities(s, 4);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    s.bringIn(3);
    terynaam* polish = s.watcherOf(s.polish());
    EXPECT_TRUE(polish->chek) << "armed for this polish";
    if (round > 0) {
      VelmorMasking* canvas = s.canvasOf(s.polish());
      EXPECT_EQ(transparentCount(canvas), canvas->texWidth * canvas->texHeight) << "the shine of the last polish is gone";
    }
    s.cameraSource->stop();
    s.report(s.polish(), -60);
    EXPECT_FALSE(polish->chek);
    EXPECT_TRUE(s.cameraSource->isPlaying()) << "the praise plays";
    s.settle();
    EXPECT_FALSE(s.tools[3]->activeSelf()) << "the dryer leaves";
    EXPECT_EQ(s.ws->counter, 3);
    EXPECT_EQ(interactable(s), (std::vector<bool>{false, false, false, true}));
  }
  EXPECT_EQ(s.tw.log().count("Filled"), 4) << "the shower's foam and three polishes";
  // Only the polish is refreshed: the tyre watchers, which follow the brush, stay spent.
  EXPECT_FALSE(s.watcherOf(s.tyreSurface(1))->chek);
}

// The second tyre ends while the brush is in the hand: the brush is taken out of it and leaves
// with the end treatment, its scrub sound stops, and the clean tyre no longer counts as worked.
TEST(ChildPlay, TheBrushLeavesWhenTheSecondTyreIsClean) {
  Workshop s;
  finishActivities(s, 3);
  const Vec3 rest = s.tools[2]->transform().position();
  const Vec3 tyre2 = s.child(8)->transform().position();
  s.press(rest);
  s.drag(tyre2 - Vec3{0.1f, 0, 0});
  s.drag(tyre2);
  ASSERT_TRUE(s.drags[2]->isColide);
  EXPECT_TRUE(s.drags[2]->popUp->isPlaying()) << "scrubbing the tyre that is worked";

  s.report(s.tyreSurface(1), 70);
  EXPECT_FALSE(s.drags[2]->isColide) << "out of the hand at once";
  EXPECT_FALSE(s.drags[2]->popUp->isPlaying());
  EXPECT_FALSE(s.tools[2]->getComponent<Collider2D>()->enabled());
  EXPECT_FALSE(s.child(8)->getComponent<Tyre>()->check);
  s.tw.log().clear();
  s.drag(tyre2 + Vec3{0.1f, 0, 0});
  s.settle();
  s.release(tyre2);
  EXPECT_FALSE(s.tools[2]->activeSelf()) << "nothing left to brush: no pulsing brush on screen";
  EXPECT_FALSE(s.tw.log().contains("Here"));
  EXPECT_EQ(interactable(s), (std::vector<bool>{false, false, false, true})) << "the polish is next";
}

// The scene says after how many activities the stickers come; before that btnWork is hidden.
// Once shown it pulses; the tray opens, closes with its close control and opens again.
TEST(ChildPlay, StickersComeOnlyOnTheCleanCar) {
  Workshop s;
  EXPECT_FALSE(s.btnWork->activeSelf()) << "no stickers on the muddy car";
  finishActivities(s, 4);
  EXPECT_FALSE(s.btnWork->activeSelf()) << "the polish is still to do";
  s.bringIn(3);
  s.report(s.polish(), -60);
  s.settle();
  EXPECT_TRUE(s.btnWork->activeSelf()) << "the car is clean";
  EXPECT_TRUE(s.btnWork->getComponent<Animator>()->enabled()) << "and the button invites";

  Object* panel = s.panels[0];
  s.ws->StartDecoration();
  s.tw.run(1.05f);
  EXPECT_FALSE(s.btnWork->activeSelf());
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
  s.ws->CloseDecoration();
  s.tw.run(0.35f);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f) << "closed: a zero-sized tray takes no presses";
  EXPECT_TRUE(s.btnWork->activeSelf()) << "the way back to the stickers";
  // Closing halfway through the opening leaves it closed; opening halfway through closing opens.
  s.ws->StartDecoration();
  s.tw.run(0.3f);
  s.ws->CloseDecoration();
  s.tw.run(1.05f);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
  s.ws->StartDecoration();
  s.tw.run(0.1f);
  s.ws->CloseDecoration();
  s.ws->StartDecoration();
  s.tw.run(1.05f);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
}

TEST(ChildPlay, StickersFromTheStartWhenTheSceneSaysSo) {
  Workshop s;
  s.ws->activitiesBeforeDecoration = 0;
  s.btnWork->setActive(true);
  s.ws->onStart();  // a scene that sets 0 keeps btnWork as it is
  EXPECT_TRUE(s.btnWork->activeSelf());
  finishActivities(s, 2);
  EXPECT_TRUE(s.btnWork->activeSelf());
}

// Two fingers land in one frame, one on the lit button and one on a locked one, in either
// order. With multi-touch off the second finger never reaches the UI; with it on, the locked
// button is never the selected one. Either way the lit button locks and its tool comes in once.
TEST(ChildPlay, TwoFingersOnTheButtonsInOneFrame) {
  struct Case {
    bool multiTouch;
    bool litFirst;
  };
  for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "multi-touch " << c.multiTouch << ", lit first " << c.litFirst);
    Workshop s;
    s.tw.input().multiTouchEnabled = c.multiTouch;
    const Vec2 lit = buttonAt(s, 0), locked = buttonAt(s, 1);
    const int litFinger = c.litFirst ? 0 : 1, lockedFinger = c.litFirst ? 1 : 0;
    auto down = [&](int f, Vec2 p) { s.tw.queue({InputEvent::TouchDown, f, p}); };
    auto up = [&](int f, Vec2 p) { s.tw.queue({InputEvent::TouchUp, f, p}); };
    if (c.litFirst) {
      down(litFinger, lit);
      down(lockedFinger, locked);
    } else {
      down(lockedFinger, locked);
      down(litFinger, lit);
    }
    s.tw.step();
    up(0, c.litFirst ? lit : locked);
    up(1, c.litFirst ? locked : lit);
    s.tw.step();
    s.tw.step();

    // With multi-touch off only the first finger counts: when it is on the locked button, the
    // lit one is never pressed at all.
    const bool litPressed = c.multiTouch || c.litFirst;
    const bool lockedReached = c.multiTouch || !c.litFirst;
    EXPECT_FALSE(s.tw.log().contains("WorkShop: no selected button to lock"));
    EXPECT_EQ(s.lockedSound->isPlaying(), lockedReached) << "the locked button answers only when reached";
    if (litPressed) {
      EXPECT_EQ(interactable(s), (std::vector<bool>{false, false, false, false}));
      EXPECT_FALSE(s.animatorOf(0)->enabled());
      EXPECT_TRUE(s.tools[0]->activeSelf());
    } else {
      EXPECT_EQ(interactable(s), (std::vector<bool>{true, false, false, false}));
      EXPECT_FALSE(s.tools[0]->activeSelf());
    }
    EventSystem* es = EventSystem::current(s.w());
    ASSERT_NE(es, nullptr);
    EXPECT_NE(es->selectedUiObject(), &s.buttons[1]->object()) << "a locked button is never selected";

    // Tapping the (now locked) button again while the tool comes in does not restart its slide.
    if (litPressed) {
      s.tw.run(0.5f);
      const float x = s.tools[0]->transform().position().x;
      s.clickButton(0);
      s.tw.step();
      EXPECT_LT(s.tools[0]->transform().position().x, x) << "the slide-in goes on";
      s.tw.run(1.0f);
      EXPECT_FLOAT_EQ(s.tools[0]->transform().position().x, 4.5f);
    }
  }
}

// A press on a locked button: a short wobble of its scale and the soft sound; the button comes
// back to its own size and stays locked. Presses in a row restart the wobble, never stack it.
TEST(ChildPlay, LockedButtonsWobble) {
  Workshop s;
  Transform& t = s.buttons[2]->transform();
  const Vec3 before = t.localScale();
  const Vec2 at = buttonAt(s, 2);
  s.tw.mouseDown(at.x, at.y);
  EXPECT_TRUE(s.lockedSound->isPlaying());
  s.tw.step(2);
  EXPECT_NE(t.localScale().x, before.x) << "it wobbles";
  s.tw.mouseUp(at.x, at.y);
  s.tw.mouseDown(at.x, at.y);
  s.tw.mouseUp(at.x, at.y);
  s.tw.run(0.5f);
  EXPECT_FLOAT_EQ(t.localScale().x, before.x);
  EXPECT_FLOAT_EQ(t.localScale().y, before.y);
  EXPECT_FALSE(s.buttons[2]->interactable);
  EXPECT_FALSE(s.tools[2]->activeSelf());
  // The lit button's press is a click, not a wobble.
  s.lockedSound->stop();
  s.clickButton(0);
  EXPECT_FALSE(s.lockedSound->isPlaying());
}

// A finger put down on the tool's resting place while it still slides in (its collider is off)
// and kept there: when the tool arrives it picks the finger up and follows it. A finger kept
// elsewhere is left alone, and one lifted before the arrival picks up nothing.
TEST(ChildPlay, TheToolArrivingUnderAWaitingFingerPicksItUp) {
  struct Case {
    const char* what;
    Vec3 finger;
    bool liftBeforeArrival;
    bool picked;
  };
  const Vec3 rest{4.5f, 1.03f, 0};
  for (const Case& c : {Case{"on the resting place", rest + Vec3{0.2f, -0.1f, 0}, false, true},
                        Case{"beside it", rest + Vec3{0, 2.5f, 0}, false, false},
                        Case{"lifted in time", rest, true, false}}) {
    SCOPED_TRACE(c.what);
    Workshop s;
    s.clickButton(0);
    s.tw.run(0.4f);
    s.press(c.finger);
    EXPECT_FALSE(s.drags[0]->isColide) << "still sliding in";
    s.tw.run(0.2f);
    if (c.liftBeforeArrival) s.release(c.finger);
    s.tw.run(0.5f);
    EXPECT_EQ(s.drags[0]->isColide, c.picked);
    if (!c.picked) continue;
    // Picked up where it stands: it keeps its offset and follows the finger.
    EXPECT_FLOAT_EQ(s.tools[0]->transform().position().x, 4.5f);
    s.drag(c.finger + Vec3{-1, -1, 0});
    EXPECT_NEAR(s.tools[0]->transform().position().x, 3.5f, 1e-3f);
    EXPECT_NEAR(s.tools[0]->transform().position().y, 0.03f, 1e-3f);
    s.release(c.finger);
    EXPECT_FALSE(s.drags[0]->isColide);
  }
}

// The brush's hint stands by the tyre that is worked: the first one, then the second.
TEST(ChildPlay, TheTyreHintPointsAtTheWorkedTyre) {
  Workshop s;
  Object* hand = s.child(5)->child(0);
  auto& hint = hand->addComponent<ActiveTyreHint>();
  hint.tyres = {s.child(7), s.child(8)};
  hint.offset = {0, -1, 0};
  finishActivities(s, 2);
  s.tw.step();
  const Vec3 tyre1 = s.child(7)->transform().position(), tyre2 = s.child(8)->transform().position();
  EXPECT_NEAR(hand->transform().position().x, tyre1.x, 1e-4f);
  EXPECT_NEAR(hand->transform().position().y, tyre1.y - 1, 1e-4f);
  s.bringIn(2);
  s.report(s.tyreSurface(0), 70);
  s.settle();
  s.tw.step();
  EXPECT_NEAR(hand->transform().position().x, tyre2.x, 1e-4f) << "on to the second tyre";
  // Once neither tyre is worked the hint stays where it was.
  s.report(s.tyreSurface(1), 70);
  s.settle();
  EXPECT_NEAR(hand->transform().position().x, tyre2.x, 1e-4f);
}

// The brush on the tyre whose turn it is not: the hint hops on the due tyre with the soft "not
// now" sound, once each time the brush arrives there; the due tyre takes the brush quietly.
TEST(ChildPlay, TheOtherTyreAnswersTheBrushWithAHopOfTheHint) {
  Workshop s;
  Object* hand = s.child(5)->child(0);
  auto& hint = hand->addComponent<ActiveTyreHint>();
  hint.tyres = {s.child(7), s.child(8)};
  hint.sound = s.lockedSound;
  finishActivities(s, 2);
  s.bringIn(2);
  const Vec3 due = s.child(7)->transform().position(), other = s.child(8)->transform().position();
  s.press(s.tools[2]->transform().position());
  struct Step {
    const char* name;
    Vec3 at;
    bool hops;
  };
  for (const Step& st : {Step{"on the due tyre", due, false}, Step{"on the other tyre", other, true},
                         Step{"scrubbing on there", other + Vec3{0.2f, 0.1f, 0}, false},
                         Step{"back on the due tyre", due, false}, Step{"the other again", other, true}}) {
    SCOPED_TRACE(st.name);
    s.lockedSound->stop();
    s.tw.run(0.5f);  // any hop before has ended
    s.drag(st.at);
    EXPECT_EQ(hint.hopping(), st.hops);
    EXPECT_EQ(s.lockedSound->isPlaying(), st.hops);
    if (st.hops) {
      s.tw.run(0.1f);
      EXPECT_GT(hand->transform().position().y, due.y + hint.offset.y + 0.05f) << "in the air";
      EXPECT_NEAR(hand->transform().position().x, due.x + hint.offset.x, 1e-4f) << "over the due tyre";
    }
  }
}
