// Scale-with-screen mapping of overlay canvases and the rectangles of their elements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace engine;

// Checks the scale factor of a canvas and the screen rectangles of the elements below it, against
// a 1280x720 reference. A case builds its own world at a given screen size, lays objects out
// inside build and then reads scaleFactor() or screenRect() directly, with no step in between.
// Offsets and sizes are given in reference units and multiplied by the scale, while results are
// screen pixels counted from the bottom left. The anchor tests share layOut, which builds and
// measures one element, and expectRect, which compares within a twentieth of a pixel.
TEST(UiCanvas, ScalesTheReferenceResolutionOntoTheScreen) {
  struct Case {
    Vec2i screen;
    float match;
    float scale;
  };
  // A match of 0 takes the width ratio, 1 the height ratio, and 0.5 their geometric mean. On
  // 1280x1440 the ratios are 1 and 2, giving 1, 2 and sqrt(1 * 2) = 1.414; on 640x720 they are 0.5
  // and 1, giving sqrt(0.5) = 0.707.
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
    // The local positions add up to (110, -30) from the screen's centre. At 2560x1440 with scale 2
    // the left edge is 1280 + 220 = 1500 and the top edge 720 - 60 = 660; the pivot fixes the top,
    // so y + h is compared instead of y.
    EXPECT_NEAR(r.x, c.screen.x / 2.0f + 110 * k, 1e-2f);
    EXPECT_NEAR(r.y + r.h, c.screen.y / 2.0f - 30 * k, 1e-2f);
    EXPECT_NEAR(r.w, 40 * k, 1e-2f);
    EXPECT_NEAR(r.h, 30 * k, 1e-2f);
  }
}

TEST(UiCanvas, ExpandKeepsTheReferenceInsideEveryScreenAndShrinkAroundIt) {
  struct Case {
    Vec2i screen;
    UiCanvas::ScreenMatchMode mode;
    float scale;
  };
  // Expand takes the smaller of the two ratios and Shrink the larger. On 960x720 they are 0.75 and
  // 1: Expand gives a canvas of 1280x960 units, Shrink one of 960x720.
  for (const Case& c : {Case{{1280, 720}, UiCanvas::Expand, 1}, Case{{960, 720}, UiCanvas::Expand, 0.75f},
                        Case{{1680, 720}, UiCanvas::Expand, 1}, Case{{720, 1280}, UiCanvas::Expand, 0.5625f},
                        Case{{1280, 400}, UiCanvas::Expand, 400 / 720.0f}, Case{{960, 720}, UiCanvas::Shrink, 1},
                        Case{{720, 1280}, UiCanvas::Shrink, 1280 / 720.0f}}) {
    testkit::TestWorld tw(c.screen);
    UiCanvas* canvas = nullptr;
    tw.build([&](World& w) {
      canvas = &w.createObject("Canvas").addComponent<UiCanvas>();
      canvas->screenMatchMode = c.mode;
    });
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    const float cw = c.screen.x / canvas->scaleFactor(), ch = c.screen.y / canvas->scaleFactor();
    if (c.mode == UiCanvas::Expand) {
      EXPECT_GE(cw, 1280 - 1e-2f);
      EXPECT_GE(ch, 720 - 1e-2f);
    } else {
      EXPECT_LE(cw, 1280 + 1e-2f);
      EXPECT_LE(ch, 720 + 1e-2f);
    }
  }
}

TEST(UiCanvas, ElementsUnderNoCanvasHaveNoRect) {
  testkit::TestWorld tw;
  UiRect* rect = nullptr;
  tw.build([&](World& w) { rect = &w.createObject("Loose").addComponent<UiRect>(); });
  EXPECT_EQ(rect->screenRect(), Rect{});
}

namespace {

// An overlay canvas with one element directly under it; returns the element's screen rect.
Rect layOut(Vec2i screen, const std::function<void(UiRect&, Object&)>& setup, float insetLeft = 0) {
  testkit::TestWorld tw(screen);
  tw.platform().setSafeAreaInsets(insetLeft, 0, 0, 0);
  UiRect* rect = nullptr;
  tw.build([&](World& w) {
    Object& co = w.createObject("Canvas");
    co.addComponent<UiCanvas>();
    Object& e = w.createObject("E", &co);
    rect = &e.addComponent<UiRect>();
    setup(*rect, e);
  });
  // The element goes with the world when this function returns, so the rectangle is handed back by
  // value.
  return rect->screenRect();
}

void expectRect(const Rect& r, Rect want, const char* what) {
  EXPECT_NEAR(r.x, want.x, 0.05f) << what;
  EXPECT_NEAR(r.y, want.y, 0.05f) << what;
  EXPECT_NEAR(r.w, want.w, 0.05f) << what;
  EXPECT_NEAR(r.h, want.h, 0.05f) << what;
}

}  // namespace

TEST(UiRectAnchors, PinToCornersEdgesAndStretchWithTheScreen) {
  // 1280x720 reference on 960x720 (scale sqrt(0.75) with match 0.5): the canvas is 960/k wide.
  const Vec2i screen{960, 720};
  const float k = std::sqrt(0.75f);
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, size, position;
    Rect want;  // screen pixels, bottom-left origin
  };
  // The size is added to the span between the anchors, and the position moves the pivot away from
  // its anchor. Stretched with size -40, the width is 960 / k - 40 units, or 960 - 40k pixels.
  // With -5000 it would be negative, so it is held at 0 and the rectangle collapses onto the
  // centre, (480, 360).
  const Case cases[] = {
      {"top-left corner, 20 in", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {20, -20}, {20 * k, 720 - 70 * k, 100 * k, 50 * k}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {100, 50}, {0, 0}, {960 - 100 * k, 0, 100 * k, 50 * k}},
      {"right edge's middle", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 50}, {-10, 0},
       {960 - 110 * k, 360 - 25 * k, 100 * k, 50 * k}},
      {"centre (the default)", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {30, 0},
       {480 + (30 - 50) * k, 360 - 25 * k, 100 * k, 50 * k}},
      {"stretched, 20 margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {20 * k, 20 * k, 960 - 40 * k, 720 - 40 * k}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 0}, {0, 0, 960, 80 * k}},
      {"stretch smaller than its margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-5000, -5000}, {0, 0}, {480, 360, 0, 0}},
  };
  for (const Case& c : cases) {
    const Rect r = layOut(screen, [&](UiRect& u, Object& o) {
      u.anchorMin = c.anchorMin;
      u.anchorMax = c.anchorMax;
      u.pivot = c.pivot;
      u.size = c.size;
      o.transform().setLocalPosition({c.position.x, c.position.y, 0});
    });
    expectRect(r, c.want, c.what);
  }
}

TEST(UiRectAnchors, ChildrenAnchorInTheirParentsRectangleAndTheSafeArea) {
  testkit::TestWorld tw({1280, 720});
  tw.platform().setSafeAreaInsets(60, 0, 40, 0);  // a notch on each side
  UiRect *corner = nullptr, *inPanel = nullptr;
  tw.build([&](World& w) {
    Object& co = w.createObject("Canvas");
    co.addComponent<UiCanvas>();
    Object& safe = w.createObject("Safe", &co);
    UiRect& s = safe.addComponent<UiRect>();
    // Makes the stretched anchors span the area inside the insets, x from 60 to 1240, rather than
    // the whole canvas. Its children then anchor to that area without any setting of their own.
    s.safeArea = true;
    s.anchorMin = {0, 0};
    s.anchorMax = {1, 1};
    s.size = {0, 0};
    Object& c = w.createObject("Corner", &safe);
    corner = &c.addComponent<UiRect>();
    corner->anchorMin = corner->anchorMax = corner->pivot = {0, 0};
    corner->size = {50, 50};
    // A panel pinned to the top-right, scaled to half, with a button at its own bottom-left.
    Object& panel = w.createObject("Panel", &safe);
    UiRect& p = panel.addComponent<UiRect>();
    p.anchorMin = p.anchorMax = p.pivot = {1, 1};
    p.size = {400, 200};
    // The panel shrinks about its pivot, so its top-right corner stays in place. The scale carries
    // on to the button, whose offset of 10 becomes 5 and whose size of 100 becomes 50.
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    Object& b = w.createObject("Button", &panel);
    inPanel = &b.addComponent<UiRect>();
    inPanel->anchorMin = inPanel->anchorMax = inPanel->pivot = {0, 0};
    inPanel->size = {100, 100};
    b.transform().setLocalPosition({10, 10, 0});
  });
  expectRect(corner->screenRect(), {60, 0, 50, 50}, "corner of the safe area");
  // Panel: right edge at 1240, top at 720, 200x100 on screen; its button 5 px in from its corner.
  expectRect(inPanel->screenRect(), {1240 - 200 + 5, 720 - 100 + 5, 50, 50}, "button in a scaled panel");
}
