// The workshop's controls on screens of every shape: each one inside the safe area, none on top
// of another, each one the press target at its centre, and the car and the resting tools in view
// and clear of the controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"
#include "support/ScreenShapes.h"
#include "support/GameLogs.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

using testkit::Screen;

// Every shape the layout tests know (ScreenShapes.h).
constexpr auto& kScreens = testkit::kLayoutScreens;

const char* const kControls[] = {"UI/Button 0", "UI/Button 1", "UI/Button 2", "UI/Button 3",
                                 "UI/btnWork",  "UI/btnNext",  "UI/Decorations/Panel 0"};

// Grown about its centre by a factor (the activity buttons pulse to 1.12).
Rect grown(Rect r, float k) {
  const float dw = r.w * (k - 1) / 2, dh = r.h * (k - 1) / 2;
  return {r.x - dw, r.y - dh, r.w + 2 * dw, r.h + 2 * dh};
}

using testkit::inside;

using testkit::overlap;

using testkit::centre;

bool isOrUnder(const engine::Object* o, const engine::Object* top) {
  for (; o; o = o->parent())
    if (o == top) return true;
  return false;
}

// An object by its path from the scene root, active or not.
engine::Object* at(engine::World& w, const std::string& path) {
  size_t slash = path.find('/');
  engine::Object* o = nullptr;
  for (engine::Object* r : w.allObjects())
    if (!r->parent() && r->name() == path.substr(0, slash)) o = r;
  while (o && slash != std::string::npos) {
    const size_t next = path.find('/', slash + 1);
    const std::string name = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    engine::Object* found = nullptr;
    for (int i = 0; i < o->childCount(); ++i)
      if (o->child(i)->name() == name) found = o->child(i);
    o = found;
    slash = next;
  }
  return o;
}

std::string text(const Rect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h) + "]";
}

TEST(WorkshopScreenLayout, EveryControlOnScreenApartAndReachableOnEveryShape) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    testkit::TestWorld tw(s.size);
    tw.allowLog(testkit::kCanvasStrokeWarning);
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    tw.platform().setSafeAreaInsets(s.left, s.bottom, s.right, s.top);
    tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
    ASSERT_TRUE(tw.world().loadSceneNow("Workshop"));
    engine::World& w = tw.world();
    const Rect safe = tw.platform().safeArea();
    // Everything the workshop shows at some point: the next button and an open sticker panel.
    ASSERT_NE(at(w, "UI/btnNext"), nullptr);
    at(w, "UI/btnNext")->setActive(true);
    at(w, "UI/Decorations/Panel 0")->transform().setLocalScale({1, 1, 1});
    at(w, "UI/btnWork")->setActive(true);

    std::vector<Rect> rects, pulsing;
    for (const char* path : kControls) {
      SCOPED_TRACE(path);
      engine::Object* o = at(w, path);
      ASSERT_NE(o, nullptr);
      const Rect r = o->getComponent<engine::UiRect>()->screenRect();
      const bool pulses = std::string(path).find("Button ") != std::string::npos;
      EXPECT_TRUE(inside(pulses ? grown(r, 1.12f) : r, safe)) << text(r) << " outside " << text(safe);
      // Big enough for a child's finger on any of these screens (about 7 mm at 160 dpi).
      EXPECT_GE(std::min(r.w, r.h), 44.0f) << text(r);
      if (std::string(path).find("Panel") == std::string::npos) {
        engine::Object* hit = engine::uiTargetAt(w, centre(r));
        EXPECT_TRUE(isOrUnder(hit, o)) << "the press at its centre goes to " << (hit ? hit->name() : "nothing");
      }
      // One button pulses at a time: grown, it stays clear of the others at rest.
      const Rect big = pulses ? grown(r, 1.12f) : r;
      for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(overlap(big, rects[i])) << text(big) << " over " << kControls[i];
        EXPECT_FALSE(overlap(r, pulsing[i])) << text(r) << " under " << kControls[i];
      }
      rects.push_back(r);
      pulsing.push_back(big);
    }
    // Each sticker of the open panel takes its own press.
    int stickers = 0;
    for (engine::Object* o : w.allObjects()) {
      if (o->name().rfind("Sticker ", 0) != 0 || !isOrUnder(o, at(w, "UI/Decorations/Panel 0"))) continue;
      const Rect r = o->getComponent<engine::UiRect>()->screenRect();
      EXPECT_TRUE(inside(r, safe)) << o->name() << " " << text(r);
      EXPECT_EQ(engine::uiTargetAt(w, centre(r)), o) << o->name();
      ++stickers;
    }
    EXPECT_EQ(stickers, 8);

    // The world: the whole car in view, and each tool's resting place in view and not under a
    // control, so that it can be picked up.
    engine::Camera* cam = engine::Camera::main(w);
    ASSERT_NE(cam, nullptr);
    engine::Object* car = at(w, "Cars/Car 0");
    car->setActive(true);
    const engine::Bounds b = car->getComponent<engine::SpriteRenderer>()->bounds();
    const Vec3 lo = cam->worldToScreenPoint(b.min), hi = cam->worldToScreenPoint(b.max);
    const Rect carRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    const Rect screen{0, 0, static_cast<float>(s.size.x), static_cast<float>(s.size.y)};
    EXPECT_TRUE(inside(carRect, screen)) << "car " << text(carRect);
    // No control over the car; the sticker tray, open only once the car is clean, may reach over
    // its wheels on short screens but never over the body where the sticker goes.
    const Rect body{carRect.x, carRect.y + carRect.h * 0.3f, carRect.w, carRect.h * 0.7f};
    for (size_t i = 0; i < pulsing.size(); ++i) {
      const bool tray = std::string(kControls[i]).find("Panel") != std::string::npos;
      EXPECT_FALSE(overlap(pulsing[i], tray ? body : carRect)) << kControls[i] << " over the car " << text(pulsing[i]);
    }
    for (float x : {4.5f, 2.74f}) {
      const Vec3 c = cam->worldToScreenPoint({x, 1.03f, 0});
      const Vec3 c0 = cam->worldToScreenPoint({x - 0.8f, 1.03f - 0.8f, 0}), c1 = cam->worldToScreenPoint({x + 0.8f, 1.03f + 0.8f, 0});
      const Rect tool{c0.x, c0.y, c1.x - c0.x, c1.y - c0.y};
      EXPECT_TRUE(inside(tool, screen)) << "tool at x " << x << " " << text(tool);
      EXPECT_EQ(engine::uiTargetAt(w, {c.x, c.y}), nullptr) << "a control over the tool at x " << x;
    }
  }
}

// A portrait screen sizes the controls by its short side, as the landscape screen of the same
// short side does: none is smaller turned upright (the stickers included, in their rows).
TEST(WorkshopScreenLayout, ControlsAreAsLargeInPortraitAsInLandscapeOfTheSameShortSide) {
  auto sizes = [](engine::Vec2i screen) {
    testkit::TestWorld tw(screen);
    tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    tw.world().service<engine::SceneLibrary>().install(CARWASH_SOURCE_DIR "/assets");
    EXPECT_TRUE(tw.world().loadSceneNow("Workshop"));
    engine::World& w = tw.world();
    at(w, "UI/Decorations/Panel 0")->transform().setLocalScale({1, 1, 1});
    std::vector<float> out;
    std::vector<std::string> paths(std::begin(kControls), std::end(kControls));
    paths.push_back("Settings/Menu/Settings");
    for (const char* p : {"heart", "star", "seven"}) paths.push_back(std::string("UI/Decorations/Panel 0/Sticker ") + p);
    for (const std::string& path : paths) {
      engine::Object* o = at(w, path);
      EXPECT_NE(o, nullptr) << path;
      if (!o) continue;
      const Rect r = o->getComponent<engine::UiRect>()->screenRect();
      out.push_back(std::min(r.w, r.h));
    }
    return std::make_pair(paths, out);
  };
  for (const auto& [landscape, portrait] : {std::pair{engine::Vec2i{1280, 720}, engine::Vec2i{720, 1280}},
                                            std::pair{engine::Vec2i{1920, 1080}, engine::Vec2i{1080, 1920}},
                                            std::pair{engine::Vec2i{2520, 1080}, engine::Vec2i{1080, 2520}}}) {
    SCOPED_TRACE(std::to_string(portrait.x) + "x" + std::to_string(portrait.y));
    const auto [paths, wide] = sizes(landscape);
    const auto tall = sizes(portrait).second;
    ASSERT_EQ(wide.size(), tall.size());
    for (size_t i = 0; i < wide.size(); ++i) EXPECT_GE(tall[i], wide[i] - 0.5f) << paths[i];
  }
}

}  // namespace
