// Dragging the workshop tools: grabbing, following the pointer, the shower's limits, sounds
// and effects over the body and the tyres, releasing, and an activity that ends mid-drag.
#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "engine/physics/Collider2D.h"

using namespace engine;
using wstest::Workshop;

namespace {

// Where the shower rests once bringIn(0) has run: the tests press here to grab it and expect it
// back here after a release.
const Vec3 kRest{4.5f, 1.03f, 0};
// The fixture's car body box is x -4.5..1.5, y -2.8..0.2; tyres are 1x1 boxes at
// (-3.5, -2.5) and (-0.5, -2.5).
const Vec3 kOverBody{-1.0f, -1.0f, 0};
// Both tyre centres also lie inside the body box (y -2.5 is within -2.8..0.2), so a tool over a
// tyre is over the body as well.
const Vec3 kOverTyre1{-3.5f, -2.5f, 0};
const Vec3 kOverTyre2{-0.5f, -2.5f, 0};
// Outside the body box on both axes, and to the right and below, where the shower is not limited.
const Vec3 kOffCar{6.0f, -3.5f, 0};

// Compares x and y only; z is left out.
void expectAt(Object* o, Vec3 p) {
  EXPECT_NEAR(o->transform().position().x, p.x, 1e-3f);
  EXPECT_NEAR(o->transform().position().y, p.y, 1e-3f);
}

TEST(ToolDrag, APressGrabsTheToolAndLiftsItOntoTheDragLayer) {
  Workshop s;
  s.bringIn(0);
  Object* shower = s.tools[0];
  ItemsDrag* d = s.drags[0];
  // A tint other than white, so that the white expected after the press shows that the grab reset
  // it.
  shower->getComponent<SpriteRenderer>()->color = {0.2f, 0.3f, 0.4f, 0.5f};
  s.tw.run(0.3f);  // mid-pulse: the scale is off its captured value
  ASSERT_NE(shower->transform().localScale(), d->originalScale);
  s.tw.log().clear();

  s.press(kRest);
  EXPECT_TRUE(d->isColide);
  EXPECT_EQ(d->originalPosition, shower->transform().position());
  EXPECT_EQ(shower->transform().localScale(), (Vec3{0.8f, 0.8f, 1}));
  EXPECT_EQ(shower->getComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
  // Every renderer under the tool is checked, not just its own, so no part may stay behind on
  // another layer.
  for (SpriteRenderer* r : shower->getComponentsInChildren<SpriteRenderer>()) EXPECT_EQ(r->sortingLayerName, "Drag");
  EXPECT_EQ(d->ind->getComponent<SpriteRenderer>()->color.a, 1.0f) << "indicator shown";
  EXPECT_FALSE(shower->getComponent<ScaleUpDownIndication>()->enabled());
  EXPECT_TRUE(d->particles->isPlaying());
  EXPECT_TRUE(s.dragSound->isPlaying());
  // The pulse is gone: the scale stays put.
  s.tw.run(0.3f);
  EXPECT_EQ(shower->transform().localScale(), (Vec3{0.8f, 0.8f, 1}));
}

TEST(ToolDrag, TheToolKeepsTheOffsetAtWhichItWasGrabbed) {
  Workshop s;
  s.bringIn(0);
  const Vec3 grab = kRest + Vec3{0.3f, -0.25f, 0};  // near its corner
  s.press(grab);
  ASSERT_TRUE(s.drags[0]->isColide);
  // The pointer ends at (2.8, -0.22); adding the grab offset (-0.3, 0.25) puts the tool at (2.5,
  // 0.03).
  s.drag(grab + Vec3{-2, -1, 0});  // well inside the shower's limits
  expectAt(s.tools[0], kRest + Vec3{-2, -1, 0});
  // The offset is the tool's position minus the grab point: (4.5, 1.03) - (4.8, 0.78) = (-0.3,
  // 0.25).
  EXPECT_NEAR(s.drags[0]->grabOffset().x, -0.3f, 1e-3f);
  EXPECT_NEAR(s.drags[0]->grabOffset().y, 0.25f, 1e-3f);
}

TEST(ToolDrag, TheShowerStopsAtItsLeftAndTopLimitsOnly) {
  struct Case {
    const char* what;
    Vec3 pointer;  // where the grab point is dragged to
    Vec3 expected;
  };
  // Each axis is limited on its own: x goes no lower than -3.74 and y no higher than 3.15. The
  // press is at the tool's exact position, so the grab offset is zero and a free axis ends where
  // the pointer does.
  const Case cases[] = {
      {"far left", {-8, 0, 0}, {-3.74f, 0, 0}},
      {"far up", {0, 4.8f, 0}, {0, 3.15f, 0}},
      {"up and left", {-8, 4.8f, 0}, {-3.74f, 3.15f, 0}},
      {"right and down are free", {8, -4.5f, 0}, {8, -4.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workshop s;
    s.bringIn(0);
    s.press(kRest);
    s.drag(c.pointer);
    expectAt(s.tools[0], c.expected);
  }
}

TEST(ToolDrag, OnlyTheShowerIsLimited) {
  Workshop s;
  s.bringIn(0);
  // The limits go by the object's name: renamed, the same tool follows the same pointer that the
  // "up and left" case stops at (-3.74, 3.15).
  s.tools[0]->setName("hose");
  s.press(kRest);
  s.drag({-8, 4.8f, 0});
  expectAt(s.tools[0], {-8, 4.8f, 0});
}

TEST(ToolDrag, ANonBrushToolSoundsOnlyOverTheBody) {
  Workshop s;
  s.bringIn(0);
  AudioSource* sound = s.drags[0]->popUp.get();
  ParticleSystem* contact = s.drags[0]->particlesOnColide.get();
  s.press(kRest);
  // Still outside the body box (x 3 is past 1.5, y 1 is above 0.2), so being dragged is not enough
  // to start the sound.
  s.drag({3, 1, 0});
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(contact->isPlaying());
  s.drag(kOverBody);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(contact->isPlaying());
  s.drag(kOffCar);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(contact->isEmitting());
}

TEST(ToolDrag, TheBrushSoundsOnlyOverTheTyreBeingWorked) {
  struct Case {
    const char* what;
    Vec3 at;
    bool secondTyreActive;
    bool sounds;
    bool here;
  };
  // The tyre being worked is the one whose check flag is set. At the start that is the first, so
  // the same spot over either tyre gives opposite results depending on secondTyreActive.
  const Case cases[] = {
      {"over the body", kOverBody, false, false, false},
      {"over the first tyre while it is worked", kOverTyre1, false, true, true},
      {"over the second tyre while the first is worked", kOverTyre2, false, false, false},
      {"over the second tyre while it is worked", kOverTyre2, true, true, true},
      {"over the first tyre once it is done", kOverTyre1, true, false, false},
      {"off the car", kOffCar, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workshop s;
    s.tw.expectLog("ItemsDrag: the indicator has no sprite");  // the fixture's brush has none
    s.tools[2]->setActive(true);
    s.tools[2]->transform().setPosition({2.74f, 1.03f, 0});
    s.tw.step(1);
    // Both flags change together, so that just one of these two tyres is being worked at a time.
    if (c.secondTyreActive) {
      s.child(7)->getComponent<Tyre>()->check = false;
      s.child(8)->getComponent<Tyre>()->check = true;
    }
    s.press({2.74f, 1.03f, 0});
    ASSERT_TRUE(s.drags[2]->isColide);
    // Cleared after the grab, so that a "Here" found below was logged by the drag.
    s.tw.log().clear();
    s.drag(c.at);
    EXPECT_EQ(s.drags[2]->popUp->isPlaying(), c.sounds);
    EXPECT_EQ(s.tw.log().contains("Here"), c.here);
    // A second step over the same place keeps the state (the body test stops the sound
    // outside the body box, the tyre test starts it again).
    s.drag(c.at + Vec3{0.01f, 0, 0});
    EXPECT_EQ(s.drags[2]->popUp->isPlaying(), c.sounds);
  }
}

TEST(ToolDrag, ReleaseWithoutTranslateJumpsBackAndSettlesAtOnce) {
  Workshop s;
  s.bringIn(0);
  // With isTranslate off there is no glide: the checks below follow the release without running
  // any more time.
  s.drags[0]->isTranslate = false;
  s.press(kRest);
  s.drag(kOverBody);
  ASSERT_TRUE(s.drags[0]->popUp->isPlaying());
  s.release(kOverBody);
  Object* shower = s.tools[0];
  expectAt(shower, kRest);
  EXPECT_FALSE(s.drags[0]->isColide);
  EXPECT_TRUE(shower->getComponent<Collider2D>()->enabled());
  EXPECT_TRUE(shower->getComponent<ScaleUpDownIndication>()->enabled());
  for (SpriteRenderer* r : shower->getComponentsInChildren<SpriteRenderer>()) EXPECT_EQ(r->sortingLayerName, "Default");
  EXPECT_FALSE(s.drags[0]->popUp->isPlaying());
  EXPECT_FALSE(s.drags[0]->particles->isEmitting());
  EXPECT_EQ(s.drags[0]->ind->getComponent<SpriteRenderer>()->color.a, 0.0f);
}

TEST(ToolDrag, ReleaseWithTranslateGlidesBackAndCannotBeGrabbedOnTheWay) {
  Workshop s;
  s.bringIn(0);
  s.press(kRest);
  s.drag(kOverBody);
  s.release(kOverBody);
  Object* shower = s.tools[0];
  // The disabled collider is what keeps the tool from being grabbed during the glide; it comes
  // back on when the tool settles.
  EXPECT_FALSE(shower->getComponent<Collider2D>()->enabled());
  EXPECT_EQ(s.drags[0]->ind->getComponent<SpriteRenderer>()->color.a, 0.0f) << "hidden at once";
  // Part of the way through the glide: x must lie between -0.9 and 4.4, clear of both ends. The
  // later 0.3 s brings the total to 0.55 s, by when the tool is home.
  s.tw.run(0.25f);
  Vec3 mid = shower->transform().position();
  EXPECT_GT(mid.x, kOverBody.x + 0.1f);
  EXPECT_LT(mid.x, kRest.x - 0.1f);
  s.press(mid);  // on its way back it takes no press
  EXPECT_FALSE(s.drags[0]->isColide);
  // Ends a press that grabbed nothing; the glide must still finish at the resting place.
  s.release(mid);
  s.tw.run(0.3f);
  expectAt(shower, kRest);
  EXPECT_TRUE(shower->getComponent<Collider2D>()->enabled());
  EXPECT_TRUE(shower->getComponent<ScaleUpDownIndication>()->enabled());
  s.press(kRest);
  EXPECT_TRUE(s.drags[0]->isColide);
}

TEST(ToolDrag, AnActivityEndingMidDragTakesTheToolAwayAndTheReleaseDoesNothing) {
  Workshop s;
  s.bringIn(0);
  Object* shower = s.tools[0];
  AudioSource* own = &shower->addComponent<AudioSource>();
  own->clip = AudioClip::make("hum", 5);
  // It does not start by itself, so its playing after the press and drag comes from the tool being
  // held.
  own->playOnAwake = false;
  s.press(kRest);
  s.drag(kOverBody);
  ASSERT_TRUE(own->isPlaying());
  // The activity ends while the pointer is still down, so the later drag and release reach a tool
  // that is no longer held.
  s.report(s.child(0), -60);  // the foam is done
  EXPECT_FALSE(s.drags[0]->isColide);
  EXPECT_FALSE(s.drags[0]->popUp->isPlaying()) << "the activity's end stops the working sound";
  s.drag(kOffCar);
  EXPECT_GT(shower->transform().position().x, kOverBody.x) << "no longer follows the pointer";
  EXPECT_LT(shower->transform().position().x, 15.0f);
  s.release(kOffCar);
  EXPECT_TRUE(own->isPlaying()) << "the release no longer stops the tool's own sound";
  EXPECT_TRUE(s.drags[0]->particles->isEmitting()) << "nor its effect";
  s.settle();
  EXPECT_FALSE(shower->activeSelf());
  // The argument true takes in inactive objects; the shower is switched off by now and its
  // renderers would otherwise be passed over.
  for (SpriteRenderer* r : shower->getComponentsInChildren<SpriteRenderer>(true))
    EXPECT_EQ(r->sortingLayerName, "Drag") << "left on the drag layer: no settle ran";
}

TEST(ToolDrag, TheEventsFireOnPressMoveAndRelease) {
  struct Counter {
    int down = 0, move = 0, up = 0;
    void onDown() { ++down; }
    void onMove() { ++move; }
    void onUp() { ++up; }
  } n;
  // Declared after the counter, so the workshop is destroyed first and the subscribed object
  // outlives the tool that calls it.
  Workshop s;
  s.bringIn(0);
  ItemsDrag* d = s.drags[0];
  d->subscribeActionDownEvent(&n, &Counter::onDown);
  d->subscribeActionMoveEvent(&n, &Counter::onMove);
  d->subscribeActionUpEvent(&n, &Counter::onUp);
  s.press(kRest);
  s.drag(kOverBody);
  s.drag(kOffCar);
  s.release(kOffCar);
  EXPECT_EQ(n.down, 1);
  // Two drags give at least two moves; one drag may fire more than one, so the exact count is left
  // open.
  EXPECT_GE(n.move, 2);
  EXPECT_EQ(n.up, 1);
  d->unsubscribeActionDownEvent(&n, &Counter::onDown);
  d->unsubscribeActionMoveEvent(&n, &Counter::onMove);
  d->unsubscribeActionUpEvent(&n, &Counter::onUp);
  // Time for the glide to end and the collider to come back; without it the next press would grab
  // nothing and the counts would prove nothing about unsubscribing.
  s.tw.run(0.6f);
  const int moves = n.move;
  s.press(kRest);
  s.drag(kOverBody);
  s.release(kOverBody);
  EXPECT_EQ(n.down, 1);
  EXPECT_EQ(n.move, moves);
  EXPECT_EQ(n.up, 1);
}

TEST(ToolDrag, TheScaleIsCapturedOnceBeforeTheFirstFrame) {
  Workshop s;
  s.bringIn(0);
  EXPECT_EQ(s.drags[0]->originalScale, (Vec3{0.8f, 0.8f, 1}));
  s.tools[0]->setActive(false);
  // Changed while the tool is inactive: if reactivation captured the scale again, originalScale
  // would become (2, 2, 1).
  s.tools[0]->transform().setLocalScale({2, 2, 1});
  s.tools[0]->setActive(true);
  s.tw.step(2);
  EXPECT_EQ(s.drags[0]->originalScale, (Vec3{0.8f, 0.8f, 1})) << "reactivation does not capture again";
}

}  // namespace
