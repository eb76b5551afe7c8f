// A scene torn down in the same frame as every kind of deferred call: a tween completion, a
// routine waking, a delayed call, a trigger exit and an ad event all fall due in one frame, and
// the scene change is asked for the frame before or from inside one of those calls. No call may
// reach an owner whose onDestroy has run (or whose memory is gone), nothing may log an error,
// and the next scene must run. Each call also queues a follow-up of its own kind, due after the
// teardown, which must never run (and which, in the case without a scene change, does run).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/Ads.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/TestNetwork.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

using namespace engine;
using testkit::TestWorld;

namespace {

// Every callback falls due in this frame (frames counted from 1 after the scene is built). The
// owners start their waits in frame 1's onStart, when 1/60 s has already passed; the delays sit
// mid-frame so that rounding cannot move one of them to a neighbour.
constexpr long kDueFrame = 31;
constexpr float kFrame = 1.0f / 60;
constexpr float kDelay = 0.49f;  // due at 0.5067 s: 30.4 frames
// A tween takes the whole of frame 1 in its first update, so it runs one frame longer.
constexpr float kTweenLength = kDelay + kFrame;

enum class Kind { Tween, Routine, Invoke, TriggerExit, AdLoaded };
const char* name(Kind k) {
  switch (k) {
    case Kind::Tween: return "tween";
    case Kind::Routine: return "routine";
    case Kind::Invoke: return "invoke";
    case Kind::TriggerExit: return "trigger exit";
    case Kind::AdLoaded: return "ad loaded";
  }
  return "?";
}

/// What the test knows of each owner, kept outside the owner so that a call can be checked
/// without touching the owner's memory first.
enum class Life { Alive, Destroyed, Freed };
struct Ledger {
  std::map<int, Life> owners;
  struct Call {
    Kind kind;
    long frame;
    bool ownerAlive;
    bool followUp;
  };
  std::vector<Call> calls;
  int nextId = 1;
};
Ledger* ledger = nullptr;

/// What a case does: when and from where it asks for the next scene.
enum class Request { Never, FrameBeforeOnFrame, FrameBeforeAfterEndOfFrame, FromCallback };
struct Case {
  const char* label;
  Request request;
  Kind from = Kind::Tween;  // FromCallback: the call that asks
};

const Case* current = nullptr;

/// The owner of one deferred call. Every call it gets goes through record(), which looks the
/// owner up in the ledger by id before touching it.
struct Owner : Behaviour {
  int id = 0;
  Kind kind = Kind::Tween;
  int calls = 0;  // the owner's own state, touched by each call
  bool exited = false;
  std::shared_ptr<adsdk::InterstitialAd> ad;

  Owner() {
    id = ledger->nextId++;
    ledger->owners[id] = Life::Alive;
  }
  ~Owner() override { ledger->owners[id] = Life::Freed; }
  void onDestroy() override {
    ledger->owners[id] = Life::Destroyed;
    ad.reset();
  }

  /// Records a call on owner `who`; touches the owner only when it is alive.
  static bool record(int who, Owner* self, Kind k, bool followUp) {
    World* w = nullptr;
    bool alive = ledger->owners.count(who) && ledger->owners[who] == Life::Alive;
    if (alive) {
      ++self->calls;
      w = self->object().world();
    }
    ledger->calls.push_back({k, w ? w->time().frameCount : -1, alive, followUp});
    return alive;
  }

  /// The first call of this owner's kind: touches its state, asks for the next scene when the
  /// case says so, and queues a follow-up of the same kind due after the teardown.
  void fired() {
    int me = id;
    if (!record(me, this, kind, false)) return;
    if (current->request == Request::FromCallback && current->from == kind) object().world()->loadScene("Next");
    switch (kind) {
      case Kind::Tween:
        tweenMoveX(object().world()->service<Tweens>(), transform(), 3, 0.05f).onComplete([this, me] {
          record(me, this, Kind::Tween, true);
        });
        break;
      case Kind::Routine: startRoutine(followRoutine(me)); break;
      case Kind::Invoke:
        invokeAfter(0, [this, me] { record(me, this, Kind::Invoke, true); });
        break;
      case Kind::TriggerExit:
        // The zone jumps onto the mover: the next physics step would give it an enter.
        exited = true;
        if (Object* mover = object().world()->find("Mover")) transform().setLocalPosition(mover->transform().localPosition());
        break;
      case Kind::AdLoaded:
        // A second load: its answer comes after the teardown.
        adsdk::TestNetwork::of(world()).latency = 0.05;
        ad->loadAd(adsdk::AdRequest::Builder().build());
        break;
    }
  }

  Routine wakeRoutine() {
    co_await waitSeconds(kDelay);
    fired();
  }
  Routine followRoutine(int me) {
    co_await nextFrame();
    record(me, this, Kind::Routine, true);
  }

  void onStart() override {
    switch (kind) {
      case Kind::Tween:
        tweenMoveX(object().world()->service<Tweens>(), transform(), 2, kTweenLength).onComplete([this] { fired(); });
        break;
      case Kind::Routine: startRoutine(wakeRoutine()); break;
      case Kind::Invoke:
        invokeAfter(kDelay, [this] { fired(); });
        break;
      case Kind::TriggerExit: break;
      case Kind::AdLoaded: {
        ad = std::make_shared<adsdk::InterstitialAd>(world(), "unit/teardown");
        int me = id;
        bool first = true;
        listen(ad->loaded, [this, me, first](adsdk::InterstitialAd*, const adsdk::AdEventArgs&) mutable {
          if (first) {
            first = false;
            fired();
          } else {
            record(me, this, Kind::AdLoaded, true);
          }
        });
        adsdk::TestNetwork::of(world()).latency = kDelay;
        ad->loadAd(adsdk::AdRequest::Builder().build());
        break;
      }
    }
  }
  void onTriggerExit(Collider2D&) override {
    if (!exited) fired();  // once: the mover drifts out of the zone again later
  }
  void onTriggerEnter(Collider2D&) override {
    if (kind == Kind::TriggerExit && exited) record(id, this, Kind::TriggerExit, true);
  }
};

/// Moves its object to the right at a steady speed: its collider leaves the zone (edges at +-1,
/// its own half-width 0.25, and a skin of about 0.01 on each box, so it leaves a little past
/// x = 1.25) between frame 30's move and frame 31's physics step.
struct Mover : Behaviour {
  float speed = 2.565f;  // 30 frames: 1.283; 29 frames: 1.240
  void onFrame() override {
    Vec3 p = transform().localPosition();
    p.x += speed * time().deltaTime;
    transform().setLocalPosition(p);
  }
};

/// Asks for the next scene in the frame before the calls fall due: from onFrame (the old scene
/// goes at the end of that frame, before anything is due) or from onGui, which comes after the
/// frame's end, so that the old scene goes at the end of the due frame itself.
struct Requester : Behaviour {
  void onFrame() override {
    if (current->request == Request::FrameBeforeOnFrame && time().frameCount == kDueFrame - 1)
      object().world()->loadScene("Next");
  }
  void onGui() override {
    if (current->request == Request::FrameBeforeAfterEndOfFrame && time().frameCount == kDueFrame - 1)
      object().world()->loadScene("Next");
  }
};

struct NextRunner : Behaviour {
  static inline int frames = 0;
  void onFrame() override { ++frames; }
};

Owner& addOwner(World& w, Kind k, Vec2 at) {
  Object& o = w.createObject(std::string("Owner ") + name(k));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& owner = o.addComponent<Owner>();
  owner.kind = k;
  return owner;
}

void buildOld(World& w) {
  w.createObject("Requester").addComponent<Requester>();
  addOwner(w, Kind::Tween, {-6, 3});
  addOwner(w, Kind::Routine, {-6, 1});
  addOwner(w, Kind::Invoke, {-6, -1});
  addOwner(w, Kind::AdLoaded, {-6, -3});
  // The zone owns the exit call; the mover starts inside it and drifts out.
  Owner& zone = addOwner(w, Kind::TriggerExit, {0, 0});
  auto& box = zone.object().addComponent<BoxCollider2D>();
  box.size = {2, 2};
  box.isTrigger = true;
  Object& mover = w.createObject("Mover");
  mover.addComponent<BoxCollider2D>().size = {0.5f, 0.5f};
  mover.addComponent<Mover>();
}

const Case kCases[] = {
    {"no scene change: every call and every follow-up runs", Request::Never},
    {"asked in onFrame of the frame before: gone before anything falls due", Request::FrameBeforeOnFrame},
    {"asked after the end of the frame before: torn down at the end of the due frame",
     Request::FrameBeforeAfterEndOfFrame},
    {"asked from the tween's completion", Request::FromCallback, Kind::Tween},
    {"asked from the routine waking", Request::FromCallback, Kind::Routine},
    {"asked from the delayed call", Request::FromCallback, Kind::Invoke},
    {"asked from the trigger exit", Request::FromCallback, Kind::TriggerExit},
    {"asked from the ad's loaded event", Request::FromCallback, Kind::AdLoaded},
};

}  // namespace

TEST(TeardownMidCallback, NoDeferredCallReachesADestroyedOwnerAndTheNextSceneRuns) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    Ledger book;
    ledger = &book;
    current = &c;
    NextRunner::frames = 0;
    {
      TestWorld tw;
      adsdk::attach(tw.world());
      tw.world().registerScene("Next", [](World& w) {
        w.createObject("Next Runner").addComponent<NextRunner>();
        return true;
      });
      tw.build(buildOld, "Old");
      tw.step(static_cast<int>(kDueFrame) + 11);

      bool changes = c.request != Request::Never;
      EXPECT_EQ(tw.world().activeSceneName(), changes ? "Next" : "Old");
      EXPECT_GE(NextRunner::frames, changes ? 10 : 0);
      EXPECT_TRUE(tw.log().lines(LogLevel::Error).empty()) << tw.log().lines(LogLevel::Error).front();
      EXPECT_TRUE(tw.log().lines(LogLevel::Warning).empty()) << tw.log().lines(LogLevel::Warning).front();
      EXPECT_EQ(adsdk::TestNetwork::of(tw.world()).liveAds(adsdk::AdFormat::Interstitial), changes ? 0 : 1);
    }

    std::vector<std::string> followUps;
    for (auto& call : book.calls) {
      EXPECT_TRUE(call.ownerAlive) << name(call.kind) << (call.followUp ? " follow-up" : "") << " in frame " << call.frame;
      if (call.followUp) followUps.push_back(name(call.kind));
    }
    if (c.request == Request::Never) {
      // Without a teardown each follow-up runs, once, after the due frame.
      EXPECT_EQ(followUps, (std::vector<std::string>{"trigger exit", "routine", "invoke", "ad loaded", "tween"}));
    } else {
      EXPECT_TRUE(followUps.empty()) << followUps.front() << " follow-up ran after its scene was gone";
    }
    std::vector<std::string> fired;
    std::vector<long> frames;
    for (auto& call : book.calls)
      if (!call.followUp) {
        fired.push_back(name(call.kind));
        frames.push_back(call.frame);
      }
    if (c.request == Request::FrameBeforeOnFrame) {
      // The scene went at the end of the frame before, with nothing due yet. The mover was still
      // inside the zone: switching the scene's colliders off gives the zone its exit there, while
      // the zone is still whole (and the follow-up it queues dies with it).
      EXPECT_EQ(fired, (std::vector<std::string>{"trigger exit"}));
      EXPECT_EQ(frames, (std::vector<long>{kDueFrame - 1}));
    } else {
      // Physics, then the ad events (after onFrame), routines and delayed calls, then tweens;
      // all in the due frame, before its end tears the scene down.
      EXPECT_EQ(fired, (std::vector<std::string>{"trigger exit", "ad loaded", "routine", "invoke", "tween"}));
      EXPECT_EQ(frames, std::vector<long>(5, kDueFrame));
    }
    for (auto& [id, life] : book.owners) EXPECT_EQ(life, Life::Freed) << "owner " << id;
    ledger = nullptr;
  }
}
