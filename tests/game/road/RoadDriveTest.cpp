// The road drive: the chosen car travels with the camera from the left limit to the right one
// in 17 s, mud patches splash and dirty the car's mud images at each tyre entry, the next button
// shows at the end, and only then may a drag pan the road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/input/CameraController.h"
#include "game/input/MainScript.h"
#include "game/road/CarData.h"
#include "game/road/LevelSelection.h"
#include "game/road/RoadMud.h"
#include "game/road/RoadScene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

AnimatorState spin(const std::string& name) {
  AnimatorState s;
  s.name = name;
  s.loop = true;
  AnimTrack t;
  t.property = AnimProperty::LocalRotation;
  t.times = {0, 1};
  t.floats = {0, -360};
  s.tracks.push_back(t);
  return s;
}

/// A 60-unit road (x -30..30) on a 1280x720 screen with camera size 5: the limits are
/// -30 + 8.889 and 30 - 8.889. Two cars ride under the camera (tyres 4 units apart, at world
/// y -3); one mud patch 6 units wide sits at x 0 on their way.
struct Road {
  explicit Road(int selected = 1, float mudStart = 0) {
    LevelSelection::selectedCar(tw.world()) = selected;
    tw.build([&](World& w) {
      Object& cam = w.createObject("Main Camera");
      cam.tag = "MainCamera";
      cam.transform().setPosition({0, 0, -10});
      camera = &cam.addComponent<Camera>();
      controller = &cam.addComponent<CameraController>();
      road = &cam.addComponent<RoadScene>();
      road->camera = camera;
      w.createObject("EventSystem").addComponent<EventSystem>();
      Object& bg = w.createObject("Background");
      bg.addComponent<SpriteRenderer>().sprite = Sprite::create(Texture::create(600, 100), 10);
      w.createObject("Hub").addComponent<MainScript>().bgTransform = &bg;
      Object& soundObj = w.createObject("Car Sound");
      carSound = &soundObj.addComponent<AudioSource>();
      carSound->loop = true;
      carSound->clip = AudioClip::make("engine", 2.0f);

      Object& holder = w.createObject("Cars", &cam);
      holder.transform().setLocalPosition({0, -2, 10});
      for (int i = 0; i < 2; ++i) {
        Object& car = w.createObject("Car " + std::to_string(i), &holder);
        car.setActive(false);
        car.transform().setLocalPosition({3, 0, 5});  // the drive puts it at x 0, z 0
        CarData& d = car.addComponent<CarData>();
        d.carID = i;
        w.createObject("Button", &car);
        for (int k = 0; k < 2; ++k) {
          Object& tyre = w.createObject("Tire", &car);
          tyre.transform().setLocalPosition({k == 0 ? -2.0f : 2.0f, -1, 0});
          tyre.addComponent<CircleCollider2D>().radius = 0.5f;
          Animator& a = tyre.addComponent<Animator>();
          a.states = {spin("TireForward")};
          a.defaultState = "TireForward";
        }
        Object& canvas = w.createObject("Mud", &car);
        canvas.transform().setLocalScale({0.01f, 0.01f, 1});
        canvas.addComponent<UiCanvas>().renderMode = UiCanvas::WorldSpace;
        for (int m = 0; m < 2; ++m) {
          Object& img = w.createObject("Mud " + std::to_string(m), &canvas);
          img.addComponent<UiRect>().size = {600, 300};
          Image& image = img.addComponent<Image>();
          image.color = {1, 1, 1, m == 0 ? 0 : mudStart};
          d.mud.push_back(&image);
        }
        cars.push_back(&car);
        road->cars.push_back(&car);
      }
      Object& patch = w.createObject("mud");
      patch.transform().setPosition({0, -3, 0});
      auto& box = patch.addComponent<BoxCollider2D>();
      box.size = {6, 1};
      box.isTrigger = true;
      splash = &patch.addComponent<AudioSource>();
      splash->playOnAwake = false;
      splash->clip = AudioClip::make("splat", 0.5f);
      patch.addComponent<RoadMud>();
      Object& fx = w.createObject("Splash", &patch);
      particles = &fx.addComponent<ParticleSystem>();
      particles->playOnAwake = false;
      particles->looping = true;

      Object& n = w.createObject("Next");
      n.setActive(false);
      road->next = &n;
    });
    tw.step();
  }

  testkit::TestWorld tw;
  Camera* camera = nullptr;
  CameraController* controller = nullptr;
  RoadScene* road = nullptr;
  AudioSource* carSound = nullptr;
  AudioSource* splash = nullptr;
  ParticleSystem* particles = nullptr;
  std::vector<Object*> cars;

  static constexpr float kMin = -30 + 5 * 1280.0f / 720.0f;
  static constexpr float kMax = 30 - 5 * 1280.0f / 720.0f;

  float camX() const { return camera->transform().position().x; }
  bool nextShown() const { return road->next->activeSelf(); }
  Image* mud(int car, int m) const { return cars[static_cast<size_t>(car)]->getComponent<CarData>()->mud[static_cast<size_t>(m)].get(); }
  Object* tyre(int car, int k) const { return cars[static_cast<size_t>(car)]->child(k); }
};

TEST(RoadDrive, TheCameraPansFromLimitToLimitAndTheNextButtonShowsAt17Point1Seconds) {
  Road r;
  EXPECT_FALSE(r.cars[1]->activeSelf());
  r.tw.run(0.1f);
  ASSERT_TRUE(r.cars[1]->activeSelf()) << "the chosen car drives";
  EXPECT_FALSE(r.cars[0]->activeSelf());
  EXPECT_EQ(r.road->chosenCar(), 1);
  EXPECT_NEAR(r.camX(), Road::kMin, 0.2f) << "the drive starts at the left limit";
  EXPECT_EQ(r.cars[1]->transform().localPosition(), (Vec3{0, 0, 0}));
  EXPECT_LT(Road::kMin, Road::kMax);

  r.tw.run(16.9f);  // 17.0 s and a frame since the first one
  EXPECT_FALSE(r.nextShown());
  EXPECT_LT(r.camX(), Road::kMax);
  EXPECT_TRUE(r.tyre(1, 1)->getComponent<Animator>()->isActiveAndEnabled());
  r.tw.run(0.1f);
  EXPECT_TRUE(r.nextShown());
  EXPECT_FLOAT_EQ(r.camX(), Road::kMax);
  EXPECT_TRUE(r.road->driveEnded());
  EXPECT_FALSE(r.tyre(1, 1)->getComponent<Animator>()->enabled()) << "the tyres stop turning";
  EXPECT_FALSE(r.tyre(1, 2)->getComponent<Animator>()->enabled());
  // The sound fades over 32 s (default ease): 17 s in, about 0.22 of it is left.
  EXPECT_NEAR(r.carSound->volume, 0.22f, 0.01f);
  EXPECT_TRUE(r.carSound->isPlaying());
}

TEST(RoadDrive, ASelectedCarOutsideTheListDrivesCarZero) {
  Road r(7);
  r.tw.expectLog("in the road's car list; driving car 0");
  r.tw.run(0.15f);
  EXPECT_TRUE(r.tw.log().contains("RoadScene: no car 7 in the road's car list; driving car 0"));
  EXPECT_TRUE(r.cars[0]->activeSelf());
  EXPECT_FALSE(r.cars[1]->activeSelf());
  Road negative(-1);
  negative.tw.expectLog("RoadScene: no car -1 in the road's car list; driving car 0");
  negative.tw.run(0.15f);
  EXPECT_TRUE(negative.cars[0]->activeSelf());
}

TEST(RoadDrive, TwoTyresThroughOnePatchSplashTwiceAndRaiseTheMudTwice) {
  Road r(1, 0.8f);
  std::vector<float> alphaAtEntry, secondAtEntry;
  bool bothInsideWhenStopped = false;
  int entries = 0;
  for (int frame = 0; frame < 60 * 18; ++frame) {
    const float before = r.mud(1, 0)->color.a, before2 = r.mud(1, 1)->color.a;
    const bool wasEmitting = r.particles->isEmitting();
    r.tw.step();
    if (r.splash->isPlaying()) {
      ++entries;
      alphaAtEntry.push_back(before);
      secondAtEntry.push_back(before2);
      EXPECT_TRUE(r.particles->isEmitting());
      r.splash->stop();
    }
    if (wasEmitting && !r.particles->isEmitting() && entries == 2) {
      // The front tyre has left; the rear one is still over the patch (x -3..3).
      const float rear = r.tyre(1, 1)->transform().position().x;
      bothInsideWhenStopped = rear + 0.5f > -3 && rear - 0.5f < 3;
    }
  }
  ASSERT_EQ(entries, 2) << "one splash per tyre";
  EXPECT_TRUE(bothInsideWhenStopped) << "a tyre leaving stops the particles while the other is inside";
  EXPECT_FLOAT_EQ(alphaAtEntry[0], 0);
  EXPECT_GT(alphaAtEntry[1], 0.05f);
  EXPECT_LT(alphaAtEntry[1], 0.5f);
  r.tw.run(6.1f);
  // Each entry adds 0.5 to the alpha of its own moment.
  EXPECT_NEAR(r.mud(1, 0)->color.a, alphaAtEntry[1] + 0.5f, 1e-4);
  EXPECT_NEAR(r.mud(1, 1)->color.a, secondAtEntry[1] + 0.5f, 1e-4);
  EXPECT_GT(r.mud(1, 1)->color.a, 1) << "past 1 (drawn fully opaque)";
  EXPECT_EQ(r.mud(1, 0)->color.r, 1);
  EXPECT_FLOAT_EQ(r.mud(0, 0)->color.a, 0) << "the car left in the garage stays clean";
  EXPECT_FALSE(r.particles->isEmitting());
}

TEST(RoadDrive, OnlyTyresInPatchesNamedMudCount) {
  Road r;
  Object& patch = r.splash->object();
  // Something that is not a tyre crosses the patch.
  Object& stone = r.tw.world().createObject("Stone");
  stone.transform().setPosition({20, -3, 0});
  stone.addComponent<CircleCollider2D>().radius = 0.3f;
  r.tw.step();
  stone.transform().setPosition({0, -3, 0});
  r.tw.step(2);
  EXPECT_FALSE(r.splash->isPlaying());
  EXPECT_FALSE(r.particles->isEmitting());
  // A patch that is not named "mud" ignores tyres.
  patch.setName("puddle");
  r.tw.run(17.2f);
  EXPECT_FALSE(r.splash->isPlaying());
  EXPECT_EQ(r.mud(1, 0)->color.a, 0);
}

TEST(RoadDrive, DragsPanTheRoadOnlyAfterTheDrive) {
  Road r;
  r.tw.run(5);
  const float at5 = r.camX();
  // A drag during the drive is ignored: the camera keeps to the drive's pace.
  r.tw.mouseDown(640, 360);
  r.tw.mouseMove(200, 360);
  r.tw.mouseMove(100, 360);
  r.tw.mouseUp(100, 360);
  r.tw.run(1);
  const float pace = (Road::kMax - Road::kMin) / RoadScene::kDriveTime;
  EXPECT_NEAR(r.camX() - at5, pace * (1 + 4.0f / 60), 0.02f);
  r.tw.run(12);
  ASSERT_TRUE(r.road->driveEnded());
  // After it, a drag to the right takes the camera back along the road (72 px per unit here).
  r.tw.mouseDown(200, 360);
  r.tw.mouseMove(560, 360);
  r.tw.run(1.1f);
  EXPECT_NEAR(r.camX(), Road::kMax - 5, 1e-3);
  r.tw.mouseUp(560, 360);
}

TEST(RoadDrive, AfterTheDriveTheCarStaysAtTheCarWashWhileTheRoadIsPanned) {
  Road r;
  r.tw.run(18);
  ASSERT_TRUE(r.road->driveEnded());
  Object* car = r.cars[1];
  const Vec3 parked = car->transform().position();
  EXPECT_NEAR(parked.x, Road::kMax, 1e-3) << "where the drive left it";
  EXPECT_EQ(car->transform().parent(), nullptr) << "no longer carried by the camera";
  CarData& data = *car->getComponent<CarData>();
  const float muddy = data.mud[0]->color.a;
  // Drags both ways: the camera goes back along the road over the mud, and returns.
  struct Drag {
    float from, to;
  };
  for (const Drag& d : {Drag{200, 1100}, Drag{300, 1200}, Drag{1100, 100}}) {
    r.tw.mouseDown(d.from, 360);
    r.tw.mouseMove((d.from + d.to) / 2, 360);
    r.tw.mouseMove(d.to, 360);
    r.tw.mouseUp(d.to, 360);
    r.tw.run(1.1f);
    const Vec3 now = car->transform().position();
    EXPECT_NEAR(now.x, parked.x, 1e-4f);
    EXPECT_NEAR(now.y, parked.y, 1e-4f);
  }
  EXPECT_LT(r.camX(), Road::kMax - 5) << "the drags did pan the road";
  EXPECT_EQ(data.mud[0]->color.a, muddy) << "the parked car went through no more mud";
}

}  // namespace
