// The headless platform's scripted input: each frame gets exactly its own events, in the order
// they were scheduled, however the script was put together; events for frames already past
// are dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

engine::InputEvent back() { return {engine::InputEvent::Back, 0, {}}; }
engine::InputEvent move(float x) { return {engine::InputEvent::MouseMove, 0, {x, 0}}; }

TEST(HeadlessScript, EveryFrameGetsItsOwnEventsInScheduleOrder) {
  engine::HeadlessPlatform p;
  engine::Input input;
  p.schedule({{3, move(1)}, {1, move(2)}, {3, move(3)}});
  p.schedule({{3, move(4)}, {0, move(5)}});
  p.schedule(2, move(6));
  p.schedule(1, move(7));
  for (int f = 0; f < 2; ++f) p.pumpEvents(input);
  // Added while running: for this frame, for a frame already past (dropped), for later.
  p.schedule({{2, move(8)}, {0, move(9)}, {5, move(10)}});
  p.schedule(1, move(11));
  for (int f = 2; f < 8; ++f) p.pumpEvents(input);
  std::vector<std::string> seen;
  for (auto& d : p.delivered()) seen.push_back(std::to_string(d.frame) + ":" + std::to_string(int(d.event.position.x)));
  EXPECT_EQ(seen, (std::vector<std::string>{"0:5", "1:2", "1:7", "2:6", "2:8", "3:1", "3:3", "3:4", "5:10"}));
}

TEST(HeadlessScript, ALongScriptIsDeliveredWholeAcrossItsTrimming) {
  // More than the platform keeps of delivered events, so the consumed part is trimmed on the way.
  engine::HeadlessPlatform p;
  engine::Input input;
  std::vector<engine::TimedInputEvent> script;
  for (long f = 0; f < 20000; ++f) script.push_back({f / 2, back()});
  p.schedule(script);
  for (int f = 0; f < 5000; ++f) p.pumpEvents(input);
  p.schedule({{6000, move(1)}});
  for (int f = 5000; f < 10100; ++f) p.pumpEvents(input);
  ASSERT_EQ(p.delivered().size(), 20001u);
  size_t i = 0;
  for (long f = 0; f < 10000; ++f) {
    for (int k = 0; k < 2; ++k, ++i) {
      ASSERT_EQ(p.delivered()[i].frame, f) << i;
      ASSERT_EQ(p.delivered()[i].event.type, engine::InputEvent::Back) << i;
    }
    if (f == 6000) {
      EXPECT_EQ(p.delivered()[i].frame, 6000) << "after the events already there for its frame";
      EXPECT_EQ(p.delivered()[i++].event.type, engine::InputEvent::MouseMove);
    }
  }
}

}  // namespace
