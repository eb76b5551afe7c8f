// Per-frame input state from queued events, and the text form of scripted input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using engine::Input;
using engine::InputEvent;
using engine::TouchPhase;
using engine::Vec2;

// Both events are queued before a single update, as when a tap starts and ends within one frame.
// If that update applied both, game code polling once per frame could miss the press, so the
// release of a button pressed in the same update is held back for the next one.
TEST(InputTest, QuickTapIsSeenAsPressThenRelease) {
  Input in;
  in.setScreenHeight(720);
  in.queue({InputEvent::MouseDown, 0, {100, 20}});
  in.queue({InputEvent::MouseUp, 0, {100, 20}});
  in.update();
  EXPECT_TRUE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButton());
  EXPECT_FALSE(in.mouseButtonUp());
  // Events carry y from the top of the window and setScreenHeight supplies the flip: 720 - 20 =
  // 700.
  EXPECT_EQ(in.mousePosition(), (engine::Vec2{100, 700})) << "state uses a bottom-left origin";
  // Nothing new is queued here, so the release seen below can come only from the event left over
  // from the first update.
  in.update();
  EXPECT_FALSE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButtonUp());
  EXPECT_FALSE(in.mouseButton());
  // The down and up flags last for one update, so an idle one must clear the release.
  in.update();
  EXPECT_FALSE(in.mouseButtonUp());
}

// The finger that starts a touch also plays the mouse. touch(i) takes a position in the current
// list, while fingerId is the id from the event, so finger 3 sits at index 0.
TEST(InputTest, TouchPhasesAndTheSimulatedMouseCountEachPressOnce) {
  Input in;
  in.setScreenHeight(100);
  in.queue({InputEvent::TouchDown, 3, {10, 10}});
  in.update();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(0).fingerId, 3);
  EXPECT_TRUE(in.mouseButtonDown());
  in.queue({InputEvent::TouchDown, 4, {50, 50}});
  // Events of different fingers do not hold each other back: finger 4's landing and finger 3's
  // move both show after the one update.
  in.queue({InputEvent::TouchMove, 3, {20, 10}});
  in.update();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);
  EXPECT_FALSE(in.mouseButtonDown()) << "a second finger does not press the mouse again";
  // The simulated mouse stays with finger 3, not the newer finger 4; y is 100 - 10 = 90.
  EXPECT_EQ(in.mousePosition(), (engine::Vec2{20, 90}));
  // With no event for it, a finger still down goes from Moved to Stationary.
  in.update();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  in.queue({InputEvent::TouchUp, 3, {20, 10}});
  in.update();
  // A lifted finger stays listed for one update, so that its Ended phase can be read, and is
  // dropped by the next. The mouse button comes up with it even though finger 4 is still down.
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.mouseButtonUp());
  in.update();
  EXPECT_EQ(in.touchCount(), 1);
}

// Both landings reach the same update, so the second finger has to be refused while the queue is
// being applied, not merely on a later frame.
TEST(InputTest, SingleTouchModeIgnoresExtraFingers) {
  Input in;
  in.multiTouchEnabled = false;
  in.queue({InputEvent::TouchDown, 0, {1, 1}});
  in.queue({InputEvent::TouchDown, 1, {2, 2}});
  in.update();
  EXPECT_EQ(in.touchCount(), 1);
}

TEST(InputScriptTest, ParsesFormatsAndRoundTrips) {
  const std::string text =
      "# a tap and a drag\n"
      "0 mouse-down 10 20\n"
      "  3 mouse-move 15.5 20   # trailing comment\n"
      "4 mouse-up 15.5 20\n"
      "5 touch-down 2 100 200\n"
      "6 touch-move 2 110 200\n"
      "7 touch-up 2 110 200\n"
      "8 back\n"
      "\n"
      "8 key-down return\n"
      "8 key-up keypad-enter\n"
      "9 pad-down dpleft\n"
      "9 pad-up a\n"
      "9 quit\n";
  std::vector<engine::TimedInputEvent> events;
  std::string error;
  ASSERT_TRUE(engine::parseInputScript(text, events, error)) << error;
  // The script has 14 lines; the comment line and the blank one yield no event, which leaves 12.
  ASSERT_EQ(events.size(), 12u);
  EXPECT_EQ(events[1].frame, 3);
  EXPECT_EQ(events[1].event.position.x, 15.5f);
  EXPECT_EQ(events[3].event.finger, 2);
  EXPECT_EQ(events[6].event.type, InputEvent::Back);
  const std::pair<InputEvent::Type, const char*> named[] = {
      {InputEvent::KeyDown, "return"}, {InputEvent::KeyUp, "keypad-enter"}, {InputEvent::PadDown, "dpleft"},
      {InputEvent::PadUp, "a"}};
  // The four named events follow the back event at index 6, so they occupy indices 7 to 10.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(events[7 + static_cast<size_t>(i)].event.type, named[i].first);
    EXPECT_EQ(events[7 + static_cast<size_t>(i)].event.name, named[i].second);
  }
  std::string again = engine::formatInputScript(events);
  std::vector<engine::TimedInputEvent> reparsed;
  ASSERT_TRUE(engine::parseInputScript(again, reparsed, error)) << error;
  // Text is compared with text after a second pass. The input itself would not match, since its
  // comments and extra spaces are not part of the events.
  EXPECT_EQ(engine::formatInputScript(reparsed), again);
}

TEST(InputScriptTest, PositionsFarOutsideTheWindowWriteBackExactly) {
  // "%.3f" of 1e34 needs 39 characters: the text was cut and read back as another number.
  for (float v : {1e34f, -3.4e38f, 12345678.0f, 16777217.0f, 1e7f, 0.125f, -0.5f, 1e-20f}) {
    std::vector<engine::TimedInputEvent> events{{0, {InputEvent::TouchMove, 40, {v, -v}}}}, back;
    std::string error;
    ASSERT_TRUE(engine::parseInputScript(engine::formatInputScript(events), back, error)) << error;
    ASSERT_EQ(back.size(), 1u);
    // From 1e7 up, neighbouring floats are at least 1 apart, so the values are whole and three
    // decimals lose nothing: equality must be exact. Smaller values may be rounded by up to half
    // of the third decimal, 0.0005, so 1e-20 may come back as 0.
    if (std::fabs(v) >= 1e7f) {
      EXPECT_EQ(back[0].event.position.x, v) << engine::formatInputScript(events);
      EXPECT_EQ(back[0].event.position.y, -v);
    } else {
      EXPECT_NEAR(back[0].event.position.x, v, 0.0005f);
    }
  }
}

TEST(InputScriptTest, ErrorsNameTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x mouse-down 1 2", "line 1: expected a frame number, got 'x'"},
      {"\n1 mouse-jump 1 2", "line 2: unknown event 'mouse-jump'"},
      {"1 mouse-down 1", "line 1: expected x and y"},
      {"1 touch-down 1 2", "line 1: expected x and y"},
      {"1 touch-down -1 2 3", "line 1: expected a finger id"},
      {"1 back now", "line 1: unexpected 'now'"},
      {"-1 back", "line 1: expected a frame number, got '-1'"},
      {"1 mouse-down nan 2", "line 1: expected x and y"},
      // A NUL byte inside a token once passed for the end of a number (read as 0).
      {std::string("0 touch-down \0!00 1 2", 21), "line 1: expected a finger id"},
      {std::string("0 mouse-down 1\0x 2", 19), "line 1: expected x and y"},
      {std::string("0\0 back", 8), std::string("line 1: expected a frame number, got '0\0'", 41)},
      {"99999999999999999999 back", "line 1: expected a frame number, got '99999999999999999999'"},
      {"1 key-down", "line 1: expected a key name (a-z, 0-9, '-')"},
      {"1 key-up Return", "line 1: expected a key name (a-z, 0-9, '-')"},
      {"1 pad-down a/b", "line 1: expected a button name (a-z, 0-9, '-')"},
      {"1 pad-up " + std::string(33, 'x'), "line 1: expected a button name (a-z, 0-9, '-')"},
      {"1 pad-down a b", "line 1: unexpected 'b'"},
      {"1 key-press space", "line 1: unknown event 'key-press'"},
  };
  for (auto& [text, message] : cases) {
    // Fresh outputs for every case keep an earlier message from satisfying a later comparison.
    std::vector<engine::TimedInputEvent> events;
    std::string error;
    EXPECT_FALSE(engine::parseInputScript(text, events, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

// The deferral works on the queue as a whole: once the release of "space" has to wait, the events
// behind it wait too, even for another device, so their order is kept. The second update then
// applies both the release and the pad press.
TEST(InputTest, KeysAndPadButtonsGoDownStayHeldAndComeUpOnceEach) {
  Input in;
  in.queue({InputEvent::KeyDown, 0, {}, "space"});
  in.queue({InputEvent::KeyUp, 0, {}, "space"});  // a quick press: its release waits a frame
  in.queue({InputEvent::PadDown, 0, {}, "a"});
  in.update();
  EXPECT_TRUE(in.keyDown("space"));
  EXPECT_TRUE(in.keyHeld("space"));
  EXPECT_FALSE(in.keyUp("space"));
  EXPECT_FALSE(in.padDown("a")) << "behind the deferred release: next frame, in order";
  EXPECT_TRUE(in.anyButtonDown());
  EXPECT_FALSE(in.handPressed());
  in.update();
  EXPECT_FALSE(in.keyDown("space"));
  EXPECT_TRUE(in.keyUp("space"));
  EXPECT_FALSE(in.keyHeld("space"));
  EXPECT_TRUE(in.padDown("a"));
  EXPECT_FALSE(in.keyDown("a")) << "keys and pad buttons are apart";
  EXPECT_FALSE(in.backPressed());
  in.update();
  EXPECT_TRUE(in.padHeld("a"));
  EXPECT_FALSE(in.padDown("a"));
  EXPECT_FALSE(in.anyButtonDown());
  // "a" was pressed and not released, so it still counts as held after its down flag has gone.
  EXPECT_TRUE(in.anyButtonHeld());
  // The pad's B is the back key too; an up never seen going down is ignored.
  in.queue({InputEvent::PadDown, 0, {}, "b"});
  in.queue({InputEvent::KeyUp, 0, {}, "left"});
  in.update();
  EXPECT_TRUE(in.backPressed());
  EXPECT_FALSE(in.keyUp("left"));
}

// The order within a frame matters: update() first clears the last frame's flags and applies real
// events, then driveVirtualPointer() sets the pointer's state on top, readable at once without
// another update.
TEST(InputTest, TheVirtualPointerPressesHoldsAndReleasesInTheMousesPlace) {
  Input in;
  in.update();
  in.driveVirtualPointer(true, {100, 50});
  EXPECT_TRUE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButton());
  EXPECT_EQ(in.mousePosition(), (Vec2{100, 50}));
  // A virtual press moves the mouse state but is not reported as a hand's, so callers can tell the
  // two apart.
  EXPECT_FALSE(in.handPressed());
  in.queue({InputEvent::MouseMove, 0, {5, 5}});  // the real mouse wanders meanwhile
  in.update();
  // Driven after the update that applied the real move to (5, 5), the pointer's own position wins.
  // Passing true again continues the hold and makes no second press.
  in.driveVirtualPointer(true, {120, 50});
  EXPECT_FALSE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButton());
  EXPECT_EQ(in.mousePosition(), (Vec2{120, 50}));
  in.update();
  in.driveVirtualPointer(false, {130, 50});
  EXPECT_TRUE(in.mouseButtonUp());
  EXPECT_FALSE(in.mouseButton());
  EXPECT_FALSE(in.virtualPointerHeld());
  in.update();
  in.driveVirtualPointer(false, {0, 0});  // nothing to release twice
  EXPECT_FALSE(in.mouseButtonUp());
  // A finger landing is a hand's press, seen as such while the pointer is virtual.
  in.driveVirtualPointer(true, {10, 10});
  in.queue({InputEvent::TouchDown, 0, {1, 1}});
  // The pointer is not driven after this update: handPressed() has to answer from the queued touch
  // alone, although the virtual pointer was already holding the button.
  in.update();
  EXPECT_TRUE(in.handPressed());
}
