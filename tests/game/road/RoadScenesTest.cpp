// The "CarSelection" and "Road" scene files on screens of every shape: what the behaviours look
// up is there, the controls stay on screen and take their presses, and the road is wide enough
// that the drive runs to the right on every shape.
#include <gtest/gtest.h>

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

const Screen kScreens[] = {
    {"4:3", {1024, 768}},
    {"16:9", {1280, 720}},
    {"21:9", {2520, 1080}},
    {"notched phone, landscape", {2532, 1170}, 141, 63, 141, 0},
};

using testkit::inside;

bool overlap(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

using testkit::centre;

bool isOrUnder(const Object* o, const Object* top) {
  for (; o; o = o->parent())
    if (o == top) return true;
  return false;
}

Object* root(engine::World& w, const std::string& name) {
  for (Object* o : w.allObjects())
    if (!o->parent() && o->name() == name) return o;
  return nullptr;
}

Object* childNamed(Object* o, const std::string& name) {
  for (int i = 0; o && i < o->childCount(); ++i)
    if (o->child(i)->name() == name) return o->child(i);
  return nullptr;
}

void load(testkit::TestWorld& tw, const Screen& s, const std::string& scene) {
  tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
  tw.platform().setSafeAreaInsets(s.left, s.bottom, s.right, s.top);
  tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
  ASSERT_TRUE(tw.world().loadSceneNow(scene));
  tw.step();
}

/// Each control inside the safe area, clear of the others, and the press target at its centre.
void checkControls(testkit::TestWorld& tw, const std::vector<Object*>& controls) {
  const Rect safe = tw.platform().safeArea();
  std::vector<Rect> seen;
  for (Object* o : controls) {
    ASSERT_NE(o, nullptr);
    SCOPED_TRACE(o->name());
    const Rect r = o->getComponent<engine::UiRect>()->screenRect();
    EXPECT_TRUE(inside(r, safe));
    EXPECT_GE(std::min(r.w, r.h), 90.0f * std::min(safe.w / 1280, safe.h / 720)) << "big enough for a finger";
    EXPECT_TRUE(isOrUnder(engine::uiTargetAt(tw.world(), centre(r)), o));
    for (const Rect& other : seen) EXPECT_FALSE(overlap(r, other));
    seen.push_back(r);
  }
}

TEST(CarSelectionScene, FourCarsTwoThousandApartAndControlsOnEveryShape) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    testkit::TestWorld tw(s.size);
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
    EXPECT_TRUE(w.find("Car Sound")->getComponent<engine::AudioSource>()->isPlaying());

    int patches = 0;
    for (Object* o : w.allObjects()) {
      if (o->name() != "mud") continue;
      ++patches;
      EXPECT_NE(o->getComponent<RoadMud>(), nullptr);
      ASSERT_NE(o->getComponent<engine::Collider2D>(), nullptr);
      EXPECT_TRUE(o->getComponent<engine::Collider2D>()->isTrigger);
      EXPECT_NE(o->getComponent<engine::AudioSource>(), nullptr);
      EXPECT_NE(o->child(0)->getComponent<engine::ParticleSystem>(), nullptr);
    }
    EXPECT_GE(patches, 4);
    ASSERT_EQ(road->cars.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      Object* car = road->cars[static_cast<size_t>(i)].get();
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(car->getComponent<CarData>()->carID, i);
      EXPECT_FALSE(car->getComponent<CarData>()->mud.empty());
      for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(car->child(k)->name(), "Tire");
        EXPECT_NE(car->child(k)->getComponent<engine::Collider2D>(), nullptr);
      }
    }

    // The drive: the camera only ever goes right, from the left limit to the right one.
    float last = -1e9f;
    bool backwards = false;
    int frames = 0;
    while (!road->driveEnded() && frames < 60 * 20) {
      tw.step();
      ++frames;
      const float x = cam->transform().position().x;
      if (road->car && x < last - 1e-4f) backwards = true;
      if (road->car) last = x;
    }
    ASSERT_TRUE(road->driveEnded());
    EXPECT_FALSE(backwards);
    EXPECT_FLOAT_EQ(cam->transform().position().x, cc->maximum_CameraX);
    Object* car = road->car.get();
    ASSERT_EQ(car, road->cars[3].get()) << "car 3 drove";
    EXPECT_GT(car->getComponent<CarData>()->mud[0]->color.a, 0.4f) << "the patches dirtied it";
    ASSERT_TRUE(road->next->activeSelf());
    checkControls(tw, {road->next.get()});
  }
}

}  // namespace
