// Per-frame input state from queued events, and the text form of scripted input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using engine::Input;
using engine::InputEvent;
using engine::TouchPhase;

// Checks Input by queueing events and calling update() once per simulated frame, then covers the
// text form that parseInputScript reads and formatInputScript writes. Queued events change nothing
// until update() runs, and button edges last a single frame. Event positions count y from the top
// while the state counts from the bottom, so setScreenHeight must come before any position check:
// y 20 at height 720 becomes 700.
TEST(InputTest, QuickTapIsSeenAsPressThenRelease) {
  Input in;
  in.setScreenHeight(720);
  in.queue({InputEvent::MouseDown, 0, {100, 20}});
  in.queue({InputEvent::MouseUp, 0, {100, 20}});
  // Both events are waiting, but this update applies only the press. The release is held for the
  // next one, or the tap would never be seen as down.
  in.update();
  EXPECT_TRUE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButton());
  EXPECT_FALSE(in.mouseButtonUp());
  EXPECT_EQ(in.mousePosition(), (engine::Vec2{100, 700})) << "state uses a bottom-left origin";
  in.update();
  EXPECT_FALSE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButtonUp());
  EXPECT_FALSE(in.mouseButton());
  in.update();
  EXPECT_FALSE(in.mouseButtonUp());
}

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
  in.queue({InputEvent::TouchMove, 3, {20, 10}});
  in.update();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);
  EXPECT_FALSE(in.mouseButtonDown()) << "a second finger does not press the mouse again";
  // The mouse follows finger 3, the first one down, and not finger 4 at (50, 50). Its y is 100 -
  // 10 = 90.
  EXPECT_EQ(in.mousePosition(), (engine::Vec2{20, 90}));
  in.update();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  in.queue({InputEvent::TouchUp, 3, {20, 10}});
  in.update();
  // A lifted finger stays listed as Ended for one frame; the next update removes it and leaves
  // finger 4.
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.mouseButtonUp());
  in.update();
  EXPECT_EQ(in.touchCount(), 1);
}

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
      "9 quit\n";
  std::vector<engine::TimedInputEvent> events;
  std::string error;
  ASSERT_TRUE(engine::parseInputScript(text, events, error)) << error;
  // The comment line and the blank line produce no events.
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[1].frame, 3);
  EXPECT_EQ(events[1].event.position.x, 15.5f);
  EXPECT_EQ(events[3].event.finger, 2);
  EXPECT_EQ(events[6].event.type, InputEvent::Back);
  std::string again = engine::formatInputScript(events);
  std::vector<engine::TimedInputEvent> reparsed;
  ASSERT_TRUE(engine::parseInputScript(again, reparsed, error)) << error;
  // Compared with the first formatted text rather than the input, whose comments and spacing are
  // not kept in the events.
  EXPECT_EQ(engine::formatInputScript(reparsed), again);
}

TEST(InputScriptTest, PositionsFarOutsideTheWindowWriteBackExactly) {
  // "%.3f" of 1e34 needs 39 characters: the text was cut and read back as another number.
  for (float v : {1e34f, -3.4e38f, 12345678.0f, 16777217.0f, 1e7f, 0.125f, -0.5f, 1e-20f}) {
    std::vector<engine::TimedInputEvent> events{{0, {InputEvent::TouchMove, 40, {v, -v}}}}, back;
    std::string error;
    ASSERT_TRUE(engine::parseInputScript(engine::formatInputScript(events), back, error)) << error;
    ASSERT_EQ(back.size(), 1u);
    // From 1e7 up the value must return exactly. Smaller ones are held to half of the third
    // decimal, so 1e-20 may come back as 0.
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
  };
  for (auto& [text, message] : cases) {
    std::vector<engine::TimedInputEvent> events;
    std::string error;
    EXPECT_FALSE(engine::parseInputScript(text, events, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}
