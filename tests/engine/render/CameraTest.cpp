// Screen <-> world conversion and rays of the orthographic camera.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The size is half the height of the view in world units, not its full height.
struct ViewCase {
  Vec2i screen;
  float size;
  Vec3 camPos;
};

class CameraViews : public ::testing::TestWithParam<ViewCase> {};

// The world owns the camera, so the returned reference is good only while tw lives.
Camera& makeCamera(testkit::TestWorld& tw, const ViewCase& c) {
  Camera* cam = nullptr;
  tw.build([&](World& w) {
    Object& o = w.createObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().setPosition(c.camPos);
    cam = &o.addComponent<Camera>();
    cam->orthographicSize = c.size;
  });
  return *cam;
}

}  // namespace

// For 1280 x 720 at size 5 the view is 10 units high and 10 * 1280 / 720 = 17.78 wide. The z of a
// screen point is its distance in front of the camera, not a world z.
TEST_P(CameraViews, ScreenWorldRoundTripAndViewExtent) {
  const ViewCase c = GetParam();
  testkit::TestWorld tw(c.screen);
  Camera& cam = makeCamera(tw, c);
  const float w = static_cast<float>(c.screen.x), h = static_cast<float>(c.screen.y);
  EXPECT_FLOAT_EQ(cam.aspect(), w / h);

  // The view is 2 * size high and aspect times that wide, centred on the camera.
  Vec3 bl = cam.screenToWorldPoint({0, 0, 10});
  Vec3 tr = cam.screenToWorldPoint({w, h, 10});
  EXPECT_NEAR(tr.y - bl.y, 2 * c.size, 1e-3f);
  EXPECT_NEAR(tr.x - bl.x, 2 * c.size * w / h, 1e-3f);
  EXPECT_NEAR((bl.x + tr.x) / 2, c.camPos.x, 1e-3f);
  EXPECT_NEAR((bl.y + tr.y) / 2, c.camPos.y, 1e-3f);
  EXPECT_NEAR(bl.z, c.camPos.z + 10, 1e-4f);

  // Pixels get a looser tolerance than world units because the conversion magnifies rounding
  // errors: at 800 x 600 and size 0.5, one unit is 600 pixels.
  for (Vec3 s : {Vec3{0, 0, 0}, Vec3{w * 0.25f, h * 0.75f, 5}, Vec3{w, h, 10}, Vec3{13.5f, 401.25f, 2}}) {
    Vec3 back = cam.worldToScreenPoint(cam.screenToWorldPoint(s));
    EXPECT_NEAR(back.x, s.x, 1e-2f);
    EXPECT_NEAR(back.y, s.y, 1e-2f);
    EXPECT_NEAR(back.z, s.z, 1e-4f);
  }
  // Some of these points lie outside the smaller views, such as x = 3.5 where the half width is 1,
  // so the conversion must not clamp to the screen.
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3.5f, -2.25f, 1}, c.camPos + Vec3{-1, 1, 20}}) {
    Vec3 back = cam.screenToWorldPoint(cam.worldToScreenPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
  }
}

TEST_P(CameraViews, RaysThroughCentreAndCornersStartOnTheCameraPlane) {
  const ViewCase c = GetParam();
  testkit::TestWorld tw(c.screen);
  Camera& cam = makeCamera(tw, c);
  const float w = static_cast<float>(c.screen.x), h = static_cast<float>(c.screen.y);
  // Half the view's width: 5 * 720 / 1280 = 2.81 for the portrait case.
  const float halfW = c.size * w / h;
  struct Pt {
    Vec2 screen;
    Vec2 worldOffset;
  };
  for (const Pt& p : {Pt{{w / 2, h / 2}, {0, 0}}, Pt{{0, 0}, {-halfW, -c.size}}, Pt{{w, 0}, {halfW, -c.size}},
                      Pt{{w, h}, {halfW, c.size}}, Pt{{0, h}, {-halfW, c.size}}}) {
    Ray r = cam.screenPointToRay(p.screen);
    EXPECT_NEAR(r.origin.x, c.camPos.x + p.worldOffset.x, 1e-3f);
    EXPECT_NEAR(r.origin.y, c.camPos.y + p.worldOffset.y, 1e-3f);
    EXPECT_FLOAT_EQ(r.origin.z, c.camPos.z);
    // All rays of an orthographic camera run parallel; only their origin moves with the screen
    // point.
    EXPECT_EQ(r.direction, (Vec3{0, 0, 1}));
  }
}

// Wide, tall and square screens, mostly with the camera away from the origin, so that a swapped
// axis or a forgotten offset shows up.
INSTANTIATE_TEST_SUITE_P(Views, CameraViews,
                         ::testing::Values(ViewCase{{1280, 720}, 5, {0, 0, -10}}, ViewCase{{720, 1280}, 5, {2, -1, -10}},
                                           ViewCase{{1000, 1000}, 1, {0, 0, -10}},
                                           ViewCase{{2560, 1080}, 12.5f, {-30, 4, -5}},
                                           ViewCase{{800, 600}, 0.5f, {0.25f, 0.25f, -1}}));

TEST(CameraMain, IsTheFirstEnabledCameraTaggedMainCamera) {
  testkit::TestWorld tw;
  Camera *untagged = nullptr, *off = nullptr, *main = nullptr;
  tw.build([&](World& w) {
    untagged = &w.createObject("Other").addComponent<Camera>();
    Object& a = w.createObject("Off");
    a.tag = "MainCamera";
    off = &a.addComponent<Camera>();
    off->setEnabled(false);
    Object& b = w.createObject("Main");
    b.tag = "MainCamera";
    main = &b.addComponent<Camera>();
  });
  EXPECT_EQ(Camera::main(tw.world()), main);
  // An inactive object rules its camera out even though the component is still enabled. The
  // untagged camera is never used in its place, so the result is null.
  main->object().setActive(false);
  EXPECT_EQ(Camera::main(tw.world()), nullptr);
  off->setEnabled(true);
  EXPECT_EQ(Camera::main(tw.world()), off);
  (void)untagged;
}

TEST(CameraMinimumHalfWidth, NarrowScreensShowMoreHeightAndKeepTheWidth) {
  // When the width falls short, the half height becomes minimumHalfWidth / aspect. 960 x 720 has a
  // half width of 6.67 and stays at 5; 700 x 700 would show only 5, so it grows to 5.5; 720 x 1280
  // needs 5.5 * 16 / 9 = 9.78.
  struct Case {
    Vec2i screen;
    float halfHeight;  // shown
  };
  // orthographicSize 5, minimumHalfWidth 5.5: wide screens are untouched, narrow ones grow.
  for (const Case& c : {Case{{1280, 720}, 5}, Case{{960, 720}, 5}, Case{{700, 700}, 5.5f}, Case{{720, 1280}, 5.5f * 16 / 9}}) {
    testkit::TestWorld tw(c.screen);
    Camera& cam = makeCamera(tw, {c.screen, 5, {0, 0, -10}});
    cam.minimumHalfWidth = 5.5f;
    // viewSize is the half height really shown, which can be larger than the orthographicSize that
    // was set.
    EXPECT_NEAR(cam.viewSize(), c.halfHeight, 1e-3f) << c.screen.x << "x" << c.screen.y;
    const Vec3 bl = cam.screenToWorldPoint({0, 0, 0});
    const Vec3 tr = cam.screenToWorldPoint({static_cast<float>(c.screen.x), static_cast<float>(c.screen.y), 0});
    EXPECT_NEAR(tr.y - bl.y, 2 * c.halfHeight, 1e-3f);
    // 11 is twice the minimum half width.
    EXPECT_GE(tr.x - bl.x, 11 - 1e-3f);
    // The outermost point that must stay visible. On narrow screens it falls right on the edge,
    // hence the small tolerance.
    const Vec3 back = cam.worldToScreenPoint({5.5f, 0, 0});
    EXPECT_LE(back.x, c.screen.x + 0.01f);
  }
}
