// Scale-with-screen mapping of overlay canvases and the rectangles of their elements.
#include <gtest/gtest.h>

#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(UiCanvas, ScalesTheReferenceResolutionOntoTheScreen) {
  struct Case {
    Vec2i screen;
    float match;
    float scale;
  };
  for (const Case& c : {Case{{1280, 720}, 0.5f, 1}, Case{{2560, 1440}, 0.5f, 2}, Case{{1280, 1440}, 0, 1},
                        Case{{1280, 1440}, 1, 2}, Case{{1280, 1440}, 0.5f, 1.41421356f}, Case{{640, 720}, 0.5f, 0.70710678f}}) {
    testkit::TestWorld tw(c.screen);
    UiCanvas* canvas = nullptr;
    UiRect* rect = nullptr;
    tw.build([&](World& w) {
      Object& co = w.createObject("Canvas");
      canvas = &co.addComponent<UiCanvas>();
      canvas->matchWidthOrHeight = c.match;
      Object& group = w.createObject("Group", &co);
      group.transform().setLocalPosition({100, -50, 0});
      Object& e = w.createObject("E", &group);
      e.transform().setLocalPosition({10, 20, 0});
      rect = &e.addComponent<UiRect>();
      rect->size = {40, 30};
      rect->pivot = {0, 1};  // top-left corner on the position
    });
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    const Rect r = rect->screenRect();
    const float k = c.scale;
    EXPECT_NEAR(r.x, c.screen.x / 2.0f + 110 * k, 1e-2f);
    EXPECT_NEAR(r.y + r.h, c.screen.y / 2.0f - 30 * k, 1e-2f);
    EXPECT_NEAR(r.w, 40 * k, 1e-2f);
    EXPECT_NEAR(r.h, 30 * k, 1e-2f);
  }
}

TEST(UiCanvas, ElementsUnderNoCanvasHaveNoRect) {
  testkit::TestWorld tw;
  UiRect* rect = nullptr;
  tw.build([&](World& w) { rect = &w.createObject("Loose").addComponent<UiRect>(); });
  EXPECT_EQ(rect->screenRect(), Rect{});
}
