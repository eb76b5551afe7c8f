// The frame's schedule: every slot runs in the order of kFrameOrder, the world's own steps in
// theirs, hooks of a slot in the order added; hooks added or removed while a slot runs; the
// scene requests a frame may make.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

std::vector<std::string> trail;

Routine afterNoTime() {
  co_await waitSeconds(0);
  trail.push_back("routine");
}

class Stepper : public Behaviour {
 public:
  int frames = 0;
  void onStart() override { trail.push_back("onStart"); }
  void onFrame() override {
    trail.push_back("onFrame");
    if (++frames == 2) startRoutine(afterNoTime());  // runs to its wait, resumed in Routines
  }
  void onGui() override { trail.push_back("onGui"); }
};

class Doomed : public Behaviour {
 public:
  void onFrame() override { world().destroy(object()); }
  void onDestroy() override { trail.push_back("onDestroy"); }
};

TEST(Schedule, EverySlotRunsInTheWrittenOrderWithTheWorldsStepsInTheirs) {
  testkit::TestWorld tw;
  std::vector<Registration> hooks;
  for (FrameSlot slot : kFrameOrder)
    hooks.push_back(tw.world().addHook(slot, [slot] { trail.push_back(frameSlotName(slot)); }));
  tw.build([](World& w) {
    w.createObject("Stepper").addComponent<Stepper>();
    w.createObject("Doomed").addComponent<Doomed>();
  });
  tw.step();
  trail.clear();
  tw.world().createObject("Doomed").addComponent<Doomed>();
  tw.step();
  const std::vector<std::string> expected = {
      "InputRecord", "InputReplay", "InputEvents", "Focus", "Physics", "UiPointer", "WorldPointer",
      "Starts",                // nothing is due: both started in the first frame
      "onFrame", "Behaviours", "AfterBehaviours",
      "routine", "Routines", "Tweens",
      "onDestroy", "EndOfFrame", "RenderWorld",
      "onGui", "GuiPass", "RenderGui", "Present"};
  EXPECT_EQ(trail, expected);

  // The world's steps come before the hooks of their slot.
  trail.clear();
  tw.world().createObject("Late").addComponent<Stepper>();
  tw.step();
  const std::vector<std::string> head(trail.begin(), trail.begin() + 10);
  EXPECT_EQ(head, (std::vector<std::string>{"InputRecord", "InputReplay", "InputEvents", "Focus", "Physics", "UiPointer",
                                            "WorldPointer", "onStart", "Starts", "onFrame"}));
}

TEST(Schedule, HooksOfOneSlotRunInTheOrderAddedAndChangesWaitOrSkip) {
  testkit::TestWorld tw;
  World& w = tw.world();
  std::vector<std::string> ran;
  Registration first, second, third, added;
  first = w.addHook(FrameSlot::Tweens, [&] {
    ran.push_back("first");
    second.end();  // removed before its turn: not called
    if (!added.active()) added = w.addHook(FrameSlot::Tweens, [&] { ran.push_back("added"); });  // next frame
  });
  second = w.addHook(FrameSlot::Tweens, [&] { ran.push_back("second"); });
  third = w.addHook(FrameSlot::Tweens, [&] {
    ran.push_back("third");
    first.end();  // removing the one that already ran this frame
  });
  tw.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
  ran.clear();
  tw.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"third", "added"}));
  EXPECT_EQ(w.hookCount(FrameSlot::Tweens), 2u);
  {
    Registration r = w.addHook(FrameSlot::Tweens, [&] { ran.push_back("scoped"); });
    EXPECT_EQ(w.hookCount(FrameSlot::Tweens), 3u);
  }
  EXPECT_EQ(w.hookCount(FrameSlot::Tweens), 2u);
}

// A hook's place in its slot is what it names, not when it was made: the platform's events come
// first and what covers the screen last, whoever was made first; one added at a place while the
// slot runs takes that place from the next frame.
TEST(Schedule, HooksRunByTheirNamedPlaceInTheSlot) {
  testkit::TestWorld tw;  // its runner's platform hook is at the Platform place
  World& w = tw.world();
  std::vector<std::string> ran;
  Registration late, cover, plain, early;
  cover = w.addHook(FrameSlot::AfterBehaviours, [&] { ran.push_back("cover"); }, HookOrder::Cover);
  plain = w.addHook(FrameSlot::AfterBehaviours, [&] {
    ran.push_back("plain");
    if (!early.active()) early = w.addHook(FrameSlot::AfterBehaviours, [&] { ran.push_back("early"); }, HookOrder::Platform);
  });
  late = w.addHook(FrameSlot::AfterBehaviours, [&] { ran.push_back("second plain"); });
  tw.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"plain", "second plain", "cover"}));
  ran.clear();
  tw.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "plain", "second plain", "cover"}));
  // A registration that outlives its world does nothing when it ends.
  std::optional<Registration> outlives;
  {
    testkit::TestWorld gone;
    outlives = gone.world().addHook(FrameSlot::Tweens, [] {});
  }
  outlives->end();
  EXPECT_FALSE(outlives->active());
}

class Loader : public Behaviour {
 public:
  std::vector<std::string> requests;
  bool now = false;
  bool nowResult = true;
  void onFrame() override {
    for (auto& r : requests) world().loadScene(r);
    requests.clear();
    if (now) {
      now = false;
      nowResult = world().loadSceneNow("B");
    }
  }
};

TEST(Schedule, SceneRequestsInAFrame) {
  testkit::TestWorld tw;
  tw.expectLog("Scene 'A' was requested and then replaced by 'B' in the same frame; only 'B' loads");
  tw.expectLog("loadSceneNow('B') was called inside a frame and refused; use loadScene");
  World& w = tw.world();
  w.registerScene("A", [](World& world) {
    world.createObject("InA");
    return true;
  });
  w.registerScene("B", [](World& world) {
    world.createObject("InB");
    return true;
  });
  Loader* loader = nullptr;
  tw.build([&](World& world) {
    Object& o = world.createObject("Loader");
    loader = &o.addComponent<Loader>();
    world.keepAcrossLoads(o);
  });

  // Two requests in one frame: the last wins, with a warning naming both.
  loader->requests = {"A", "B"};
  tw.log().clear();
  tw.step();
  EXPECT_EQ(w.activeSceneName(), "B");
  EXPECT_NE(w.find("InB"), nullptr);
  EXPECT_EQ(w.find("InA"), nullptr);
  EXPECT_EQ(tw.log().lines(LogLevel::Warning),
            (std::vector<std::string>{"Scene 'A' was requested and then replaced by 'B' in the same frame; only 'B' loads"}));

  // One request per frame: no warning.
  loader->requests = {"A"};
  tw.log().clear();
  tw.step();
  EXPECT_EQ(w.activeSceneName(), "A");
  EXPECT_TRUE(tw.log().lines(LogLevel::Warning).empty());

  // A load now from inside a frame is refused; the scene stays.
  loader->now = true;
  tw.log().clear();
  tw.step();
  EXPECT_FALSE(loader->nowResult);
  EXPECT_EQ(w.activeSceneName(), "A");
  EXPECT_NE(w.find("InA"), nullptr);
  EXPECT_EQ(tw.log().lines(LogLevel::Error),
            (std::vector<std::string>{"loadSceneNow('B') was called inside a frame and refused; use loadScene"}));
  EXPECT_TRUE(w.loadSceneNow("B"));  // outside a frame it loads
  EXPECT_EQ(w.activeSceneName(), "B");
}

}  // namespace
