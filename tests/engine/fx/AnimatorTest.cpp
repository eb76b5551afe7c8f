// Animator: states from code and from scene clips, switching, freezing, rebinding.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/fx/Animator.h"
#include "engine/fx/AnimatorStateClip.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using namespace engine;
using testkit::TestWorld;

namespace {

// Makes a state that loops and turns its object evenly from 0 to `turn` degrees in one second. The
// track names no path, so it moves the Animator's own object.
AnimatorState spin(const std::string& name, float turn) {
  AnimTrack t;
  t.property = AnimProperty::LocalRotation;
  t.times = {0, 1};
  t.floats = {0, turn};
  return AnimatorState{name, true, 0, {t}};
}

struct Tyre {
  // Declared first so that it is destroyed last: the two references below are gone before the
  // world they point into.
  TestWorld tw;
  Ref<Animator> anim;
  Ref<Object> tyre;
  Tyre() {
    tw.build([&](World& w) {
      Object& o = w.createObject("Tire");
      // Different from the 0 that both states start with, so a pose that was never applied shows
      // up as 10.
      o.transform().setLocalRotation(10);
      auto& a = o.addComponent<Animator>();
      a.states = {spin("TireForward", -360), spin("TireBackward", 360)};
      a.defaultState = "TireForward";
      anim = a;
      tyre = o;
    });
  }
  float rot() { return tyre->transform().localRotation(); }
};

}  // namespace

TEST(Animator, PlaysTheDefaultAndSwitchesStatesByName) {
  Tyre t;
  t.tw.expectLog("Animator has no state 'Sideways'");
  EXPECT_EQ(t.anim->currentState(), "TireForward");
  EXPECT_NEAR(t.rot(), 0, 1e-4f);  // first pose shown at once
  // A quarter of a second at -360 degrees a second gives -90.
  t.tw.run(0.25f);
  EXPECT_NEAR(t.rot(), -90, 0.5f);
  t.anim->play("TireBackward");
  EXPECT_EQ(t.anim->currentState(), "TireBackward");
  // No step has run since play, so play itself sets the time back to 0 and applies the first pose.
  EXPECT_NEAR(t.rot(), 0, 1e-4f);
  // 1.25 s less one length of 1 s leaves 0.25 s, and 0.25 x 360 = 90.
  t.tw.run(1.25f);  // looping: wraps past its length
  EXPECT_NEAR(t.rot(), 90, 0.5f);
  t.anim->play("Sideways");
  // An unknown name is logged and leaves the playing state as it was.
  EXPECT_EQ(t.anim->currentState(), "TireBackward");
  EXPECT_TRUE(t.tw.log().contains("Animator has no state 'Sideways'"));
}

TEST(Animator, SwitchedOffItFreezesAndGoesOnWhenSwitchedOn) {
  Tyre t;
  t.tw.run(0.25f);
  t.anim->setEnabled(false);
  float frozen = t.rot();
  t.tw.run(0.5f);
  // Compared exactly, because a disabled Animator writes no rotation at all.
  EXPECT_EQ(t.rot(), frozen);
  t.anim->setEnabled(true);
  t.tw.run(0.25f);
  // 0.25 s before the pause and 0.25 s after it make -180. A restart would show -90, and counting
  // the pause would wrap round to 0.
  EXPECT_NEAR(t.rot(), -180, 0.5f);
}

TEST(Animator, RebindRestoresTheInitialValuesAndRestartsTheDefault) {
  TestWorld tw;
  Ref<Animator> anim;
  Ref<Object> button;
  Ref<SpriteRenderer> sprite;
  tw.build([&](World& w) {
    Object& o = w.createObject("Button");
    // Position and scale are set away from their defaults, so that rebind can be seen to restore
    // these values and not plain ones.
    o.transform().setLocalPosition({3, 1, 0});
    o.transform().setLocalScale({2, 2, 1});
    auto& sr = o.addComponent<SpriteRenderer>();
    sr.color = {1, 1, 1, 1};
    sprite = sr;
    // Scene-style states: a waiting pulse and a fade that also moves.
    auto& pulse = o.addComponent<AnimatorStateClip>();
    pulse.state = "Pulse";
    pulse.loop = true;
    pulse.scaleTimes = {0, 0.5f, 1};
    pulse.scaleValues = {{1, 1, 1}, {1.2f, 1.2f, 1}, {1, 1, 1}};
    auto& fade = o.addComponent<AnimatorStateClip>();
    fade.state = "Fade";
    fade.colorTimes = {0, 1};
    fade.colorValues = {{1, 1, 1, 1}, {1, 1, 1, 0}};
    fade.positionTimes = {0, 1};
    fade.positionValues = {{3, 1, 0}, {3, 5, 0}};
    auto& a = o.addComponent<Animator>();
    a.defaultState = "Pulse";
    anim = a;
    button = o;
  });
  tw.run(0.25f);
  // Halfway between the keys 1 and 1.2. The key replaces the object's own scale of 2 and is not
  // multiplied with it.
  EXPECT_NEAR(button->transform().localScale().x, 1.1f, 0.01f);
  anim->play("Fade");
  tw.run(2.0f);  // not looping: held at its end
  EXPECT_TRUE(anim->finished());
  EXPECT_NEAR(sprite->color.a, 0, 1e-4f);
  EXPECT_NEAR(button->transform().localPosition().y, 5, 1e-4f);

  // Two steps in one call: the initial values are put back, then the default state starts from
  // time 0 and applies its first pose over them. The scale therefore reads 1 here and not the
  // initial 2.
  anim->rebind();
  EXPECT_EQ(anim->currentState(), "Pulse");
  EXPECT_EQ(anim->stateTime(), 0.0f);
  EXPECT_EQ(sprite->color.a, 1.0f);                                   // initial colour back
  EXPECT_EQ(button->transform().localPosition(), (Vec3{3, 1, 0}));    // initial position back
  EXPECT_EQ(button->transform().localScale(), (Vec3{1, 1, 1}));       // the default's first pose
  // With no default state nothing is applied after the restore, which makes the initial scale
  // visible.
  anim->defaultState = "";
  anim->rebind();
  EXPECT_EQ(button->transform().localScale(), (Vec3{2, 2, 1}));       // the scale it started with
  EXPECT_EQ(anim->currentState(), "");
}

TEST(Animator, ClipsReachChildrenAndBadKeyListsAreCutNotRead) {
  TestWorld tw;
  tw.expectLog("Animator state 'Drive': rotation has 3 times and 2 values; using 2");
  Ref<Object> wheel;
  tw.build([&](World& w) {
    Object& car = w.createObject("Car");
    Object& body = w.createObject("Body", &car);
    wheel = w.createObject("Wheel", &body);
    auto& clip = car.addComponent<AnimatorStateClip>();
    clip.state = "Drive";
    clip.loop = true;
    // Counted from the object that holds the Animator, so Car itself is not part of the path.
    clip.path = "Body/Wheel";
    clip.rotationTimes = {0, 1, 2};
    // The longer list is cut to the shorter. The keys left are 0 degrees at 0 s and 90 at 1 s,
    // which gives 45 after half a second.
    clip.rotationValues = {0, 90};  // one value short
    // A second clip for the same state whose path leads to no object. It must not keep the first
    // clip from turning the wheel.
    auto& missing = car.addComponent<AnimatorStateClip>();
    missing.state = "Drive";
    missing.path = "Nowhere";
    missing.positionTimes = {0};
    missing.positionValues = {{1, 1, 1}};
    car.addComponent<Animator>().defaultState = "Drive";
  });
  EXPECT_TRUE(tw.log().contains("Animator state 'Drive': rotation has 3 times and 2 values; using 2"));
  tw.run(0.5f);
  EXPECT_NEAR(wheel->transform().localRotation(), 45, 0.5f);
  // The clip's fields are scene-settable.
  const TypeInfo* info = TypeRegistry::get().find("AnimatorStateClip");
  ASSERT_NE(info, nullptr);
  for (const char* f : {"state", "loop", "length", "path", "rotationTimes", "rotationValues", "scaleValues", "frameSprites"})
    EXPECT_NE(info->findField(f), nullptr) << f;
}

TEST(Animator, ClipsAreReadWithTheLoadAndOnceEvenInACopy) {
  TestWorld tw;
  Ref<Object> button;
  Ref<Animator> anim;
  tw.build([&](World& w) {
    Object& b = w.createObject("Button");
    auto& pulse = b.addComponent<AnimatorStateClip>();
    pulse.state = "Pulse";
    pulse.loop = true;
    pulse.scaleTimes = {0, 1};
    pulse.scaleValues = {{1, 1, 1}, {2, 2, 1}};
    auto& a = b.addComponent<Animator>();
    a.states = {spin("Spin", 90)};
    a.defaultState = "Pulse";
    // Clips are read even though the object is inactive when its load ends, as the count of two
    // states below shows.
    b.setActive(false);  // switched on later in play
    button = b;
    anim = a;
  });
  ASSERT_EQ(anim->states.size(), 2u) << "the clip's state is read with the load";
  EXPECT_EQ(anim->states[1].name, "Pulse");

  // A copy of it, made before the original ever ran: the state given in code once, and the
  // clip's state from the copy's own clip, once.
  Object& copy = tw.world().instantiate(*button, {0, 0, 0});
  copy.setActive(true);
  auto* copied = copy.getComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  // Two again: reading the clip must not add to a Pulse state carried over from the original. The
  // single track checked below rules out that the clip was merged into it a second time.
  ASSERT_EQ(copied->states.size(), 2u);
  EXPECT_EQ(copied->states[0].name, "Spin");
  EXPECT_EQ(copied->states[1].name, "Pulse");
  EXPECT_EQ(copied->states[1].tracks.size(), 1u);
  EXPECT_EQ(copied->currentState(), "Pulse");

  // A clip put on the original after its load, before it is first switched on, counts too.
  auto& wobble = button->addComponent<AnimatorStateClip>();
  // The button is still inactive, so the clip can be filled in after it was added. Its fields have
  // to be set before setActive(true), when the Animator takes it in.
  wobble.state = "Wobble";
  wobble.rotationTimes = {0, 1};
  wobble.rotationValues = {0, 30};
  button->setActive(true);
  // Spin, Pulse and Wobble. Pulse keeps its one track although the clips are looked at again.
  ASSERT_EQ(anim->states.size(), 3u);
  EXPECT_EQ(anim->states[1].tracks.size(), 1u);
  tw.run(0.5f);
  // Time runs from the switching on: half of the way from 1 to 2.
  EXPECT_NEAR(button->transform().localScale().x, 1.5f, 0.02f);
  anim->play("Wobble");
  tw.run(0.5f);
  // play starts Wobble at 0, so half a second gives half of its 30 degrees.
  EXPECT_NEAR(button->transform().localRotation(), 15, 0.5f);
}
