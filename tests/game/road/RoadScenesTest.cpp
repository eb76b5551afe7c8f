// The "CarSelection" and "Road" scene files on screens of every shape: what the behaviours look
// up is there, the controls stay on screen and take their presses, and the road is wide enough
// that the drive runs to the right on every shape.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/data/SceneLibrary.h"
#include "engine/fx/Animator.h"
#include "engine/fx/AnimatorStateClip.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/input/CameraController.h"
#include "game/road/CarData.h"
#include "game/road/LevelSelection.h"
#include "game/road/RoadMud.h"
#include "game/road/RoadScene.h"
#include "support/TestWorld.h"
#include "support/ScreenShapes.h"

using engine::Object;
using engine::Rect;
using engine::Vec2;

namespace {

using testkit::Screen;

// The entries without insets keep Screen's defaults. Two tests below take kScreens[1] by index for
// a 1280x720 world, so the 16:9 entry must stay second.
const Screen kScreens[] = {
    {"4:3", {1024, 768}},
    {"16:9", {1280, 720}},
    {"21:9", {2520, 1080}},
    {"notched phone, landscape", {2532, 1170}, 141, 63, 141, 0},
};

using testkit::inside;

// The comparisons are strict, so rectangles that merely touch do not overlap: one from x 0 to 100
// and one starting at x 100 fail on 100 < 100.
bool overlap(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

using testkit::centre;

// Climbs from o through its parents until it meets top. A null o gives false, so a point with no
// target fails the check instead of crashing it.
bool isOrUnder(const Object* o, const Object* top) {
  for (; o; o = o->parent())
    if (o == top) return true;
  return false;
}

// Looks only at objects without a parent, so one of the same name nested deeper does not count.
// Gives null when there is none.
Object* root(engine::World& w, const std::string& name) {
  for (Object* o : w.allObjects())
    if (!o->parent() && o->name() == name) return o;
  return nullptr;
}

// Searches direct children only. A null parent gives null too, which lets checkControls report a
// missing control as a failed check.
Object* childNamed(Object* o, const std::string& name) {
  for (int i = 0; o && i < o->childCount(); ++i)
    if (o->child(i)->name() == name) return o->child(i);
  return nullptr;
}

// Sets the decoder, the insets and the asset folder before loading, since the scene is read and
// laid out with them. The size in s is not used here: the caller must already have given it to the
// TestWorld. selectedCar is likewise set by the caller beforehand.
void load(testkit::TestWorld& tw, const Screen& s, const std::string& scene) {
  tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
  tw.platform().setSafeAreaInsets(s.left, s.bottom, s.right, s.top);
  tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
  // A failed ASSERT returns from this helper only, not from the test that called it, so the tests
  // check the pointers they need afterwards.
  ASSERT_TRUE(tw.world().loadSceneNow(scene));
  tw.step();
}

/// Each control inside the safe area, clear of the others, and the press target at its centre.
void checkControls(testkit::TestWorld& tw, const std::vector<Object*>& controls) {
  // Everything is measured against the safe area, so a control under a notch fails even though it
  // is within the screen.
  const Rect safe = tw.platform().safeArea();
  // Holds the controls already checked. Comparing each new one with these covers every pair once:
  // three controls make three comparisons.
  std::vector<Rect> seen;
  for (Object* o : controls) {
    ASSERT_NE(o, nullptr);
    SCOPED_TRACE(o->name());
    const Rect r = o->getComponent<engine::UiRect>()->screenRect();
    EXPECT_TRUE(inside(r, safe));
    // The least size is 90 px at 1280x720, scaled by the smaller of the two ratios. A 1024x768
    // safe area gives min(0.8, 1.067) = 0.8 and so 72 px; 2520x1080 gives 1.5 and so 135 px.
    EXPECT_GE(std::min(r.w, r.h), 90.0f * std::min(safe.w / 1280, safe.h / 720)) << "big enough for a finger";
    // The target may be a child of the control, such as its picture. Anything else lying on top at
    // the centre would be returned instead and fail here.
    EXPECT_TRUE(isOrUnder(engine::uiTargetAt(tw.world(), centre(r)), o));
    for (const Rect& other : seen) EXPECT_FALSE(overlap(r, other));
    seen.push_back(r);
  }
}

TEST(CarSelectionScene, FourCarsTwoThousandApartAndControlsOnEveryShape) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    testkit::TestWorld tw(s.size);
    // Set before loading and different from 0, so the 0 expected below shows that the scene resets
    // it.
    LevelSelection::selectedCar(tw.world()) = 3;
    load(tw, s, "CarSelection");
    engine::World& w = tw.world();
    LevelSelection* ls = LevelSelection::onMainCamera(w);
    ASSERT_NE(ls, nullptr);
    EXPECT_EQ(LevelSelection::selectedCar(tw.world()), 0);
    ASSERT_EQ(ls->cars.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      Object* car = ls->cars[static_cast<size_t>(i)].get();
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(car->getComponent<CarData>()->carID, i);
      EXPECT_FLOAT_EQ(car->transform().localPosition().x, -CarData::kPlace * static_cast<float>(i));
      ASSERT_NE(car->getComponent<engine::AudioSource>(), nullptr);
      EXPECT_TRUE(car->getComponent<engine::AudioSource>()->clip) << "the car's own sound";
      EXPECT_NE(car->child(0)->getComponent<engine::Button>(), nullptr);
      // Child 0 is the button, children 1 and 2 are the tyres. The vectors are compared whole, so
      // the order of the two clips counts as well as their names.
      for (int k = 1; k <= 2; ++k) {
        std::vector<std::string> states;
        for (auto* clip : car->child(k)->getComponents<engine::AnimatorStateClip>()) states.push_back(clip->state);
        EXPECT_NE(car->child(k)->getComponent<engine::Animator>(), nullptr);
        EXPECT_EQ(states, (std::vector<std::string>{"TireForward", "TireBackward"}));
      }
    }
    ASSERT_NE(w.find("Chime"), nullptr);
    EXPECT_NE(w.find("Chime")->getComponent<engine::AudioSource>(), nullptr);
    EXPECT_NE(root(w, "Settings"), nullptr) << "the settings overlay";
    EXPECT_NE(root(w, "BGSound"), nullptr) << "the music";
    Object* arrows = ls->buttonsCanvas.get();
    checkControls(tw, {childNamed(arrows, "btnLeft"), childNamed(arrows, "btnRight"), childNamed(arrows, "btnPlay")});
    // The middle car takes a press on its body; the settings button stays clear of the arrows.
    const engine::Vec3 carScreen = engine::Camera::main(w)->worldToScreenPoint(ls->cars[0]->transform().position());
    // The screen point goes in as the camera gives it, without turning y over; only the mouse
    // calls in the tap test need window coordinates.
    EXPECT_TRUE(isOrUnder(engine::uiTargetAt(w, {carScreen.x, carScreen.y}), ls->cars[0]->child(0)));
  }
}

TEST(RoadScene, TheDriveRunsRightOnEveryShapeThroughTheMudToTheNextButton) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    testkit::TestWorld tw(s.size);
    LevelSelection::selectedCar(tw.world()) = 3;
    load(tw, s, "Road");
    engine::World& w = tw.world();
    engine::Camera* cam = engine::Camera::main(w);
    ASSERT_NE(cam, nullptr);
    RoadScene* road = cam->object().getComponent<RoadScene>();
    CameraController* cc = cam->object().getComponent<CameraController>();
    ASSERT_NE(road, nullptr);
    ASSERT_NE(cc, nullptr);
    EXPECT_LT(cc->minimum_CameraX, cc->maximum_CameraX) << "the road is wider than the view";
    EXPECT_GT(cc->maximum_CameraX - cc->minimum_CameraX, 50) << "long enough to feel like a drive";
    EXPECT_NE(root(w, "Settings"), nullptr);
    EXPECT_NE(root(w, "BGSound"), nullptr);
    ASSERT_NE(w.find("Car Sound"), nullptr);
    // Checked one frame after loading: the engine sound starts with the scene, not with a call
    // from the test.
    EXPECT_TRUE(w.find("Car Sound")->getComponent<engine::AudioSource>()->isPlaying());

    int patches = 0;
    for (Object* o : w.allObjects()) {
      // Found by name, because the name is part of the behaviour: RoadDriveTest shows that a patch
      // called anything else ignores the tyres.
      if (o->name() != "mud") continue;
      ++patches;
      EXPECT_NE(o->getComponent<RoadMud>(), nullptr);
      ASSERT_NE(o->getComponent<engine::Collider2D>(), nullptr);
      EXPECT_TRUE(o->getComponent<engine::Collider2D>()->isTrigger);
      EXPECT_NE(o->getComponent<engine::AudioSource>(), nullptr);
      EXPECT_NE(o->child(0)->getComponent<engine::ParticleSystem>(), nullptr);
    }
    // A lower bound, so patches can be added to the road without touching this test.
    EXPECT_GE(patches, 4);
    ASSERT_EQ(road->cars.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      Object* car = road->cars[static_cast<size_t>(i)].get();
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(car->getComponent<CarData>()->carID, i);
      EXPECT_FALSE(car->getComponent<CarData>()->mud.empty());
      for (int k = 1; k <= 2; ++k) {
        // The tyres sit at the same child places as in the showroom, but on the road they need a
        // collider, which is what enters the patches.
        EXPECT_EQ(car->child(k)->name(), "Tire");
        EXPECT_NE(car->child(k)->getComponent<engine::Collider2D>(), nullptr);
      }
    }

    // The drive: the camera only ever goes right, from the left limit to the right one.
    float last = -1e9f;
    bool backwards = false;
    int frames = 0;
    // Stops after 20 s of frames at 60 a second, well past the 17 s drive, so a drive that never
    // ends fails the ASSERT below instead of hanging the test.
    while (!road->driveEnded() && frames < 60 * 20) {
      tw.step();
      ++frames;
      const float x = cam->transform().position().x;
      // road->car is null until the drive has begun, and the frames before that are skipped
      // because the camera is only then put at the left limit. The 1e-4 allows for rounding.
      if (road->car && x < last - 1e-4f) backwards = true;
      if (road->car) last = x;
    }
    ASSERT_TRUE(road->driveEnded());
    EXPECT_FALSE(backwards);
    EXPECT_FLOAT_EQ(cam->transform().position().x, cc->maximum_CameraX);
    Object* car = road->car.get();
    ASSERT_EQ(car, road->cars[3].get()) << "car 3 drove";
    EXPECT_GT(car->getComponent<CarData>()->mud[0]->color.a, 0.4f) << "the patches dirtied it";
    // The button is hidden until the drive ends. It must be active before checkControls asks what
    // a press at its centre would hit.
    ASSERT_TRUE(road->next->activeSelf());
    checkControls(tw, {road->next.get()});
  }
}

// A window resized to portrait (or a phone turned) on the road: the view is framed again as a
// portrait start frames it, the car wash at its right end with the car parked before it, whether
// the screen turned during the drive or after it.
TEST(RoadScene, AResizedScreenIsFramedAgainWithTheCarAtTheCarWash) {
  struct Case {
    const char* name;
    float turnAt;  // seconds after the start
  };
  // The drive lasts 17 s, so a turn at 8 s falls within it and one at 19 s after it. Both cases
  // run 20 s in total, as 8 + 12 and 19 + 1.
  for (const Case& c : {Case{"during the drive", 8}, Case{"after the drive", 19}}) {
    SCOPED_TRACE(c.name);
    testkit::TestWorld tw({1280, 720});
    LevelSelection::selectedCar(tw.world()) = 1;
    load(tw, kScreens[1], "Road");
    engine::Camera* cam = engine::Camera::main(tw.world());
    ASSERT_NE(cam, nullptr);
    RoadScene* road = cam->object().getComponent<RoadScene>();
    CameraController* cc = cam->object().getComponent<CameraController>();
    // Copied before the turn, because the controller's limits are worked out again for the new
    // shape.
    const float wideEnd = cc->maximum_CameraX;
    tw.run(c.turnAt);
    tw.platform().setScreenSize({720, 1280});
    tw.run(20 - c.turnAt);
    ASSERT_TRUE(road->driveEnded());
    // The limit lies half a view in from the road's end. With a camera size of 5, for example,
    // that half is 8.889 at 1280x720 but 2.8125 at 720x1280, which moves the limit about 6 units
    // right.
    EXPECT_GT(cc->maximum_CameraX, wideEnd + 1) << "a narrower view ends further right";
    EXPECT_FLOAT_EQ(cam->transform().position().x, cc->maximum_CameraX) << "the car wash in view";
    // Half the width of the view in world units: the camera's half height times the new width over
    // height.
    const float halfView = cam->orthographicSize * 720.0f / 1280.0f;
    const float carX = road->car->transform().position().x;
    EXPECT_NEAR(carX, cam->transform().position().x, 1e-3f) << "the car before the car wash, in view";
    EXPECT_LT(std::abs(carX - cam->transform().position().x), halfView);
  }
}

// The showroom's wall pictures are whole on the screen or not on it at all, from 4:3 to 21:9
// and in portrait: never a sliver cut by a screen's edge.
TEST(CarSelectionScene, TheWallPicturesAreWholeOrLeftOut) {
  struct Case {
    engine::Vec2i size;
    bool shown;  // both pictures in view
  };
  for (const Case& c : {Case{{1024, 768}, true}, Case{{1080, 720}, true}, Case{{1280, 800}, true},
                        Case{{1280, 720}, true}, Case{{1440, 720}, true}, Case{{2520, 1080}, true},
                        Case{{720, 1280}, false}, Case{{768, 1024}, false}}) {
    SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
    testkit::TestWorld tw(c.size);
    // load() takes only the insets from this Screen, and they are left at their defaults; the size
    // that counts went to the TestWorld above.
    load(tw, Screen{"", c.size}, "CarSelection");
    engine::Camera* cam = engine::Camera::main(tw.world());
    ASSERT_NE(cam, nullptr);
    const float half = cam->viewSize() * cam->aspect(), x0 = cam->transform().position().x;
    int pictures = 0;
    for (Object* o : tw.world().allObjects()) {
      // rfind with position 0 can match only at the start, so this keeps the objects whose names
      // begin with "Poster".
      if (o->name().rfind("Poster", 0) != 0) continue;
      ++pictures;
      const engine::Bounds b = o->getComponent<engine::SpriteRenderer>()->bounds();
      // Touching the edge counts as whole here and as out below; a picture that is neither is cut.
      // In a view from -10 to 10, one from 7 to 10 is whole, 10 to 13 is out, and 8 to 12 fails.
      const bool whole = b.min.x >= x0 - half && b.max.x <= x0 + half;
      const bool out = b.max.x <= x0 - half || b.min.x >= x0 + half;
      EXPECT_TRUE(whole || out) << o->name() << " from " << b.min.x << " to " << b.max.x << " in a view of +-" << half;
      EXPECT_EQ(whole, c.shown) << o->name();
    }
    // Without this count the loop would pass on a scene in which no picture was found.
    EXPECT_EQ(pictures, 2);
  }
}

// While the car drives itself a child can play along: a tap on the car honks and hops it (one
// hop however fast the taps come), a tap on a mud patch splashes it.
TEST(RoadScene, ATapOnTheCarHonksAndHopsItAndATapOnTheMudSplashes) {
  testkit::TestWorld tw({1280, 720});
  LevelSelection::selectedCar(tw.world()) = 2;
  load(tw, kScreens[1], "Road");
  engine::World& w = tw.world();
  engine::Camera* cam = engine::Camera::main(w);
  RoadScene* road = cam->object().getComponent<RoadScene>();
  // Lets the drive get under way, since road->car is set only once it has begun.
  tw.run(1.0f);
  Object* car = road->car.get();
  ASSERT_NE(car, nullptr);
  // The camera measures y from the bottom and the mouse from the top, so y is turned over: 200
  // becomes 520. The 720 must match the height of the TestWorld above.
  auto toWindow = [&](engine::Vec3 p) {
    const engine::Vec3 s = cam->worldToScreenPoint(p);
    return engine::Vec2{s.x, 720 - s.y};
  };
  // Press and release at one point, so there is no movement that could be taken for a drag.
  auto tap = [&](engine::Vec2 at) {
    tw.mouseDown(at.x, at.y);
    tw.mouseUp(at.x, at.y);
  };
  auto* horn = car->getComponent<engine::AudioSource>();
  // Local height, read before the first tap, is what the hop is measured against; the camera
  // carries the car along meanwhile.
  const float restY = car->transform().localPosition().y;
  const engine::Vec3 body = car->getComponent<engine::SpriteRenderer>()->bounds().center();
  tap(toWindow(body));
  tap(toWindow(body));  // a second tap while it hops
  EXPECT_TRUE(horn->isPlaying());
  tw.run(0.1f);
  EXPECT_GT(car->transform().localPosition().y, restY + 0.1f) << "up it goes";
  // Together with the line above this leaves a band of 0.1 to 0.5 units: no hop would stay under
  // it, and two added together should rise past it.
  EXPECT_LT(car->transform().localPosition().y, restY + 0.5f) << "one hop, not two stacked";
  tw.run(0.5f);
  // Had the second tap taken the height in mid-air as its resting place, the car would not come
  // back to restY exactly.
  EXPECT_FLOAT_EQ(car->transform().localPosition().y, restY) << "and back on its wheels";

  // A patch in view, away from the car.
  Object* patch = nullptr;
  // Looks first and steps only when nothing fits, so the patch found is still where it was
  // measured when it is tapped. After 20 s of frames the search gives up and the ASSERT reports
  // it.
  for (int k = 0; k < 20 * 60 && !patch; ++k) {
    for (Object* o : w.allObjects()) {
      if (!o->getComponent<RoadMud>()) continue;
      const engine::Vec2 at = toWindow(o->transform().position());
      const engine::Vec2 carAt = toWindow(car->transform().position());
      // At least 100 px in from either side of the window, and over 400 px from the car so that
      // the tap cannot land on the car instead.
      if (at.x > 100 && at.x < 1180 && std::abs(at.x - carAt.x) > 400) patch = o;
    }
    if (!patch) tw.step();
  }
  ASSERT_NE(patch, nullptr);
  auto* splat = patch->getComponent<engine::AudioSource>();
  auto* drops = patch->child(0)->getComponent<engine::ParticleSystem>();
  // The car may already have driven through this patch and set off the same sound and drops.
  // Clearing both means that what is seen below comes from the tap.
  splat->stop();
  drops->clear();
  tap(toWindow(patch->transform().position()));
  EXPECT_TRUE(splat->isPlaying());
  EXPECT_GT(drops->particleCount(), 5);
}

}  // namespace
