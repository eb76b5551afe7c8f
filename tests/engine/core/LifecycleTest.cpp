// Order of the behaviour steps across loads, activation, destruction and persistence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using engine::Behaviour;
using engine::Object;
using engine::World;

namespace {

// Records behaviour callbacks as "name:step" strings in one shared journal and compares it with
// the exact list a World is expected to produce. Because Recorder and Keeper write to the same
// journal, one comparison checks the order across objects as well as within one. A test builds or
// registers scenes, then advances frames with step(), which is also when deferred loads and
// destructions take effect. The fixture empties the journal before a test, and tests empty it
// again midway so that the next comparison covers only what happened since.
std::vector<std::string> journal;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string tag = "") : tag_(std::move(tag)) {}
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onFrame() override {
    // framed_ belongs to the instance and is never reset, so step(2) or a later reactivation adds
    // no second frame entry.
    if (!framed_) note("frame");  // only the first, to keep journals short
    framed_ = true;
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onSceneLoaded() override { note("loaded"); }
  // The object's name is looked up when a step is noted, not in the constructor; a tag replaces it
  // where two behaviours share one object.
  std::string name() const { return tag_.empty() ? object().name() : tag_; }

 private:
  void note(const char* step) { journal.push_back(name() + ":" + step); }
  std::string tag_;
  bool framed_ = false;
};

// Keeps one instance alive across loads; later copies remove themselves while being created.
class Keeper : public Behaviour {
 public:
  // Shared by all Keepers and independent of any one World, which is why SetUp resets it.
  static engine::Ref<Keeper> instance;
  void onCreate() override {
    if (instance) {
      journal.push_back(object().name() + ":duplicate");
      // Destroys its own object from inside the creation step. The early return keeps instance on
      // the first Keeper and leaves "create" out of the journal.
      world().destroy(object());
      return;
    }
    instance = this;
    // Without this the first Keeper would go away with its scene, as Local does in the duplicate
    // test.
    world().keepAcrossLoads(object());
    journal.push_back(object().name() + ":create");
  }
  void onEnable() override { journal.push_back(object().name() + ":enable"); }
  void onStart() override { journal.push_back(object().name() + ":start"); }
  void onDisable() override { journal.push_back(object().name() + ":disable"); }
  void onDestroy() override { journal.push_back(object().name() + ":destroy"); }
  void onSceneLoaded() override { journal.push_back(object().name() + ":loaded"); }
};
engine::Ref<Keeper> Keeper::instance;

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    Keeper::instance = nullptr;
  }
  testkit::TestWorld tw;
};

TEST_F(LifecycleTest, CreationAndEnableOfTheWholeLoadComeBeforeAnyStart) {
  tw.build([](World& w) {
    Object& a = w.createObject("A");
    a.addComponent<Recorder>();
    Object& b = w.createObject("B");
    b.addComponent<Recorder>();
    Object& child = w.createObject("C", &a);
    child.addComponent<Recorder>();
  });
  // C is made last but expected second: a parent is created and enabled, then its children, then
  // the next root, giving A, C, B.
  EXPECT_EQ(journal, (std::vector<std::string>{"A:create", "A:enable", "C:create", "C:enable", "B:create", "B:enable"}));
  journal.clear();
  tw.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"A:start", "C:start", "B:start", "A:frame", "C:frame", "B:frame"}))
      << "start and frame steps follow the enable order";
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedWhenFirstActivatedAndStartBeforeTheirFirstFrame) {
  Object* late = nullptr;
  tw.build([&](World& w) {
    late = &w.createObject("Late");
    late->addComponent<Recorder>();
    // Switched off inside the build callback, before the load runs any step. Child is never
    // switched off itself, yet stays silent because its parent is inactive.
    late->setActive(false);
    w.createObject("Child", late).addComponent<Recorder>();
  });
  EXPECT_TRUE(journal.empty());
  tw.step();
  late->setActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"Late:create", "Late:enable", "Child:create", "Child:enable"}));
  journal.clear();
  late->setActive(false);
  late->setActive(true);
  // Toggling again repeats disable and enable but not create. No frame has passed since the first
  // activation, so start is still pending and appears once after the next step.
  EXPECT_EQ(journal, (std::vector<std::string>{"Late:disable", "Child:disable", "Late:enable", "Child:enable"}));
  journal.clear();
  tw.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"Late:start", "Child:start", "Late:frame", "Child:frame"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButNotEnabledOrStarted) {
  Recorder* r = nullptr;
  tw.build([&](World& w) {
    r = &w.createObject("Off").addComponent<Recorder>();
    // Disabling the behaviour differs from deactivating its object: creation still runs at load,
    // while enable and start wait for setEnabled(true).
    r->setEnabled(false);
  });
  tw.step(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Off:create"}));
  r->setEnabled(true);
  tw.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"Off:create", "Off:enable", "Off:start", "Off:frame"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndDisableComesFirst) {
  Object* a = nullptr;
  tw.build([&](World& w) {
    a = &w.createObject("A");
    a->addComponent<Recorder>();
    w.createObject("Kid", a).addComponent<Recorder>();
  });
  tw.step();
  journal.clear();
  // The Ref turns false once the object is gone, so it can be tested after the frame in which the
  // raw pointer stops being valid.
  engine::Ref<Object> ref(a);
  tw.world().destroy(*a);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  EXPECT_TRUE(journal.empty());
  tw.step();
  EXPECT_FALSE(ref);
  // The whole subtree is disabled before anything in it is destroyed, parent first in both passes.
  EXPECT_EQ(journal, (std::vector<std::string>{"A:disable", "Kid:disable", "A:destroy", "Kid:destroy"}));
  EXPECT_EQ(tw.world().find("Kid"), nullptr);
}

TEST_F(LifecycleTest, DuplicateThatDestroysItselfInCreateGetsNoLaterStep) {
  tw.world().registerScene("One", [](World& w) {
    w.createObject("Keeper").addComponent<Keeper>();
    w.createObject("Local").addComponent<Recorder>();
    return true;
  });
  tw.world().registerScene("Two", [](World& w) {
    Object& dup = w.createObject("KeeperCopy");
    dup.addComponent<Keeper>();
    // A second behaviour on the object that destroys itself. The distinct tag would expose any
    // step it ran, and none is expected, not even create.
    dup.addComponent<Recorder>("CopyRecorder");
    w.createObject("Other").addComponent<Recorder>();
    return true;
  });
  ASSERT_TRUE(tw.world().loadSceneNow("One"));
  tw.step();
  journal.clear();
  tw.world().loadScene("Two");
  EXPECT_EQ(tw.world().activeSceneName(), "One") << "loads wait for the end of the frame";
  tw.step();
  EXPECT_EQ(tw.world().activeSceneName(), "Two");
  // The old scene is torn down first, then the new one is created, then the kept object hears of
  // the load. Other would note "loaded" too if it were called, so its absence is part of the
  // check.
  EXPECT_EQ(journal, (std::vector<std::string>{"Local:disable", "Local:destroy", "KeeperCopy:duplicate", "Other:create",
                                               "Other:enable", "Keeper:loaded"}));
  journal.clear();
  tw.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"Other:start", "Other:frame"}));
  EXPECT_EQ(tw.world().find("KeeperCopy"), nullptr);
  ASSERT_NE(tw.world().find("Keeper"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndTheCurrentSceneStays) {
  tw.expectLog("Scene 'Nowhere' couldn't be loaded because it is not in the build");
  tw.build([](World& w) { w.createObject("Stay"); }, "Here");
  tw.world().loadScene("Nowhere");
  tw.step();
  EXPECT_EQ(tw.world().activeSceneName(), "Here");
  EXPECT_NE(tw.world().find("Stay"), nullptr);
  EXPECT_TRUE(tw.log().contains("Scene 'Nowhere' couldn't be loaded because it is not in the build"));
}

TEST_F(LifecycleTest, ComponentAddedAtRuntimeRunsItsStepsAtOnce) {
  tw.build([](World&) {});
  // Made outside a build callback, so create and enable are expected before addComponent returns,
  // with no step() in between.
  Object& o = tw.world().createObject("Runtime");
  o.addComponent<Recorder>();
  EXPECT_EQ(journal, (std::vector<std::string>{"Runtime:create", "Runtime:enable"}));
  tw.step();
  EXPECT_EQ(journal.back(), "Runtime:frame");
}

TEST_F(LifecycleTest, InstantiatedCopyRunsItsStepsOnceWhole) {
  class Counter : public Behaviour {
   public:
    int value = 0;
    int seenAtCreate = -1;
    void onCreate() override { seenAtCreate = value; }
    ENGINE_CLONEABLE(Counter)
  };
  Counter* original = nullptr;
  tw.build([&](World& w) {
    Object& o = w.createObject("Template");
    original = &o.addComponent<Counter>();
    original->value = 7;
    w.createObject("Part", &o);
  });
  Object& copy = tw.world().instantiate(original->object(), {3, 4, 0});
  auto* c = copy.getComponent<Counter>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->seenAtCreate, 7) << "fields are copied before the copy's creation step";
  // The child is copied along under its unchanged name, and the position passed to instantiate
  // ends up on the copy's root.
  EXPECT_EQ(copy.childCount(), 1);
  EXPECT_EQ(copy.child(0)->name(), "Part");
  EXPECT_EQ(copy.transform().position(), (engine::Vec3{3, 4, 0}));
}

TEST_F(LifecycleTest, FindSkipsInactiveObjectsAndTagsFindTheCamera) {
  tw.build([](World& w) {
    w.createObject("Hidden").setActive(false);
    // The tag is separate from the name and spelled without the space, so the lookup below can't
    // succeed by matching the name.
    w.createObject("Main Camera").tag = "MainCamera";
  });
  EXPECT_EQ(tw.world().find("Hidden"), nullptr);
  ASSERT_NE(tw.world().findWithTag("MainCamera"), nullptr);
  EXPECT_EQ(tw.world().findWithTag("MainCamera")->name(), "Main Camera");
}

}  // namespace

namespace {

TEST_F(LifecycleTest, SceneThatFailsToBuildLeavesTheCurrentOneRunning) {
  tw.expectLog("Scene 'Broken' failed to load");
  tw.world().registerScene("Good", [](World& w) {
    w.createObject("Player").addComponent<Recorder>();
    return true;
  });
  tw.world().registerScene("Broken", [](World& w) {
    // An object is made before the failure is reported, so there is something half built to
    // discard.
    w.createObject("HalfMade").addComponent<Recorder>();
    return false;  // e.g. a scene file with errors
  });
  ASSERT_TRUE(tw.world().loadSceneNow("Good"));
  tw.step();
  journal.clear();
  tw.world().loadScene("Broken");
  tw.step();
  EXPECT_EQ(tw.world().activeSceneName(), "Good");
  EXPECT_NE(tw.world().find("Player"), nullptr);
  EXPECT_EQ(tw.world().find("HalfMade"), nullptr);
  // Player still lives through this frame, but its first frame was noted before the clear. An
  // empty journal therefore means it was not disabled or destroyed, and HalfMade was never
  // created.
  EXPECT_TRUE(journal.empty()) << "neither scene ran a step: " << ::testing::PrintToString(journal);
  EXPECT_TRUE(tw.log().contains("Scene 'Broken' failed to load"));
}

TEST_F(LifecycleTest, OldSceneTearingDownDoesNotSeeTheNewScenesObjects) {
  class LooksAround : public Behaviour {
   public:
    // Points at a flag owned by the test, because the behaviour is gone by the time the result is
    // read. It must be set before onDestroy runs.
    bool* sawNew = nullptr;
    void onDestroy() override { *sawNew = world().find("Newcomer") != nullptr; }
  };
  // Starts true so that the final check also fails if onDestroy never ran.
  bool sawNew = true;
  tw.world().registerScene("Old", [&](World& w) {
    w.createObject("Old").addComponent<LooksAround>().sawNew = &sawNew;
    return true;
  });
  tw.world().registerScene("New", [](World& w) {
    w.createObject("Newcomer");
    return true;
  });
  ASSERT_TRUE(tw.world().loadSceneNow("Old"));
  // Loads at once, so Old is torn down within this call and no step() is needed before the checks.
  ASSERT_TRUE(tw.world().loadSceneNow("New"));
  EXPECT_FALSE(sawNew);
  EXPECT_NE(tw.world().find("Newcomer"), nullptr);
}

}  // namespace
