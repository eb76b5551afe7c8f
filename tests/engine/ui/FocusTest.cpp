// The focus on a small fixture: five buttons in a plus (centre, left, right, up, down) and a
// sixth far off to the upper right, a panel that can cover the left one, and a registered
// target in the world. Keys move the ring to the nearest target that way, press through the
// virtual pointer (a real click), a hand's press hides the ring and takes the screen back;
// scanning steps by itself and any one key presses.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class FocusFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tw_.build([this](World& w) {
      Object& canvas = w.createObject("Canvas");
      canvas.addComponent<UiCanvas>();
      const std::pair<const char*, Vec3> places[] = {{"Centre", {0, 0, 0}},   {"Left", {-300, 0, 0}},
                                                     {"Right", {300, 20, 0}}, {"Up", {30, 200, 0}},
                                                     {"Down", {0, -200, 0}},  {"Far", {560, 300, 0}}};
      for (auto [name, at] : places) {
        Object& b = w.createObject(name, &canvas);
        b.transform().setLocalPosition(at);
        b.addComponent<UiRect>().size = {120, 80};
        b.addComponent<Image>();
        b.addComponent<Button>().onClick.subscribe(this, 0, [this, n = std::string(name)] { ++clicks_[n]; });
      }
      Object& cover = w.createObject("Cover", &canvas);
      cover.transform().setLocalPosition({-300, 0, 0});
      cover.addComponent<UiRect>().size = {200, 200};
      cover.addComponent<Image>().raycastTarget = true;
      cover.setActive(false);
      w.createObject("EventSystem").addComponent<EventSystem>();
    });
    focus();  // as the game makes it at start
  }
  Focus& focus() { return tw_.world().service<Focus>(); }
  void key(const char* name, int frames = 2) {
    tw_.queue({InputEvent::KeyDown, 0, {}, name});
    tw_.queue({InputEvent::KeyUp, 0, {}, name});
    tw_.step(frames);
  }
  std::string on() { return focus().focused() ? focus().focused()->name() : "-"; }
  testkit::TestWorld tw_;
  std::map<std::string, int> clicks_;
};

}  // namespace

TEST_F(FocusFixture, TheFirstKeyShowsTheRingAndArrowsGoToTheNearestThatWay) {
  tw_.step();
  EXPECT_FALSE(focus().visible()) << "hidden until a key";
  key("down");
  EXPECT_TRUE(focus().visible());
  EXPECT_EQ(on(), "Centre") << "the first key only shows it, on what is nearest the middle";
  struct Step {
    const char* key;
    const char* to;
  };
  // What lies off to the side counts twice: from the right one, "up" is the near one up and to
  // the left rather than the far one up and to the right, which "right" reaches.
  const Step path[] = {{"left", "Left"},  {"left", "Left"}, {"right", "Centre"}, {"right", "Right"},
                       {"up", "Up"},      {"down", "Centre"}, {"right", "Right"}, {"right", "Far"},
                       {"left", "Up"},    {"down", "Centre"}, {"down", "Down"},   {"down", "Down"}};
  for (const Step& s : path) {
    key(s.key);
    EXPECT_EQ(on(), s.to) << "after " << s.key;
  }
  // The pad's d-pad and left stick move it the same way.
  tw_.queue({InputEvent::PadDown, 0, {}, "dpup"});
  tw_.queue({InputEvent::PadUp, 0, {}, "dpup"});
  tw_.step(2);
  EXPECT_EQ(on(), "Centre");
  tw_.queue({InputEvent::PadDown, 0, {}, "stickleft"});
  tw_.step(2);
  EXPECT_EQ(on(), "Left");
}

TEST_F(FocusFixture, EnterPressesThroughTheVirtualPointerAndAHandTakesOver) {
  key("down");
  key("right");
  ASSERT_EQ(on(), "Right");
  tw_.queue({InputEvent::KeyDown, 0, {}, "return"});
  tw_.step();
  EXPECT_TRUE(tw_.input().mouseButton()) << "the virtual pointer is down on the button";
  EXPECT_EQ(clicks_["Right"], 0) << "a click comes with the release, as a finger's";
  tw_.queue({InputEvent::KeyUp, 0, {}, "return"});
  tw_.step(2);
  EXPECT_EQ(clicks_["Right"], 1);
  EXPECT_FALSE(tw_.input().mouseButton());
  // A touch hides the ring; the press it makes is its own.
  tw_.touchDown(0, 640, 360);
  EXPECT_FALSE(focus().visible());
  tw_.touchUp(0, 640, 360);
  EXPECT_EQ(clicks_["Centre"], 1);
  // A hand pressing while the virtual pointer is held takes the screen back: the held press
  // ends without a click and that first touch is swallowed.
  key("down");
  focus().holdPointer({940, 380});
  tw_.step(2);
  ASSERT_TRUE(tw_.input().mouseButton());
  tw_.touchDown(0, 640, 360);
  EXPECT_FALSE(focus().pointerHeld());
  EXPECT_EQ(focus().handTakeovers(), 1);
  tw_.touchUp(0, 640, 360);
  tw_.step();
  EXPECT_EQ(clicks_["Right"], 1) << "no click from the press the hand broke";
  EXPECT_EQ(clicks_["Centre"], 1) << "nor from the swallowed touch";
}

TEST_F(FocusFixture, CoveredButtonsAreNoTargetsAndAnExclusiveOneStandsAlone) {
  key("down");
  auto names = [&] {
    std::string out;
    for (const Focus::Target& t : focus().targets()) out += (t.object.get() ? t.object->name() : "?") + " ";
    return out;
  };
  EXPECT_EQ(names(), "Far Up Left Centre Right Down ") << "top to bottom, left to right";
  tw_.world().find("Centre")->transform().setParent(nullptr);  // not under a canvas: no target
  Object* cover = nullptr;
  tw_.world().forEachObject([&](Object& o) {
    if (o.name() == "Cover") cover = &o;
  });
  ASSERT_NE(cover, nullptr);
  cover->setActive(true);
  tw_.step();
  EXPECT_EQ(names(), "Far Up Right Down ") << "the covered button and the one out of the UI are gone";
  int presses = 0;
  Registration close = focus().add(nullptr, {[](Rect& r) {
                                               r = {1100, 600, 100, 100};
                                               return true;
                                             },
                                             [&](bool down) { presses += down; }, true});
  key("up");
  EXPECT_EQ(names(), "? ");
  key("return");
  EXPECT_EQ(presses, 1) << "its own press, not the pointer";
  close.end();
  tw_.step();
  EXPECT_EQ(names(), "Far Up Right Down ");
}

TEST_F(FocusFixture, ScanningStepsByItselfAndAnyOneKeyPresses) {
  focus().setScanInterval(1.0f);
  tw_.step();
  EXPECT_TRUE(focus().visible()) << "scanning shows the ring at once";
  const std::string first = on();
  tw_.run(1.05f);
  const std::string second = on();
  EXPECT_NE(first, second);
  tw_.run(1.0f);
  EXPECT_NE(on(), second) << "one step a second";
  const std::string pressed = on();
  key("left");  // any key is the switch: it presses, it does not move
  EXPECT_EQ(clicks_[pressed], 1);
  tw_.queue({InputEvent::PadDown, 0, {}, "b"});
  tw_.step();
  EXPECT_TRUE(tw_.input().backPressed()) << "B stays the back key";
  focus().setScanInterval(0);
  tw_.touchDown(0, 100, 100);
  EXPECT_FALSE(focus().visible()) << "scanning off: a touch hides it again";
}
