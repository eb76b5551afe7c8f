// Painting under the mouse and the touches: strokes, leaving and re-entering the canvas, the
// followed object, UI blocking, line mode, and the upload rate.
#include <gtest/gtest.h>

#include <random>

#include "CanvasScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

namespace {

using canvastest::CanvasScene;
using canvastest::SceneOptions;
using engine::Vec2;

/// A 160 x 90 erasing canvas with brush 4 (spacing stays 6, as the scene sets only the size).
SceneOptions eraser(std::function<void(VelmorMasking&)> extra = nullptr) {
  SceneOptions o;
  // `extra` is captured by value because the callback outlives this call. It runs last, so a test
  // can override the brush size or colour set here.
  o.configure = [extra](VelmorMasking& c) {
    c.brushSize = 4;
    c.paintColor = {0, 0, 0, 0};
    if (extra) extra(c);
  };
  return o;
}

/// The same canvas, painted by calling the operations directly.
struct Expected {
  // A separate scene with the same options, so the only difference from the scene under test is
  // how the painting was triggered.
  CanvasScene s;
  explicit Expected(SceneOptions o) : s(std::move(o)) {}
  VelmorMasking& c() { return *s.canvas; }
};

TEST(CanvasPointer, MouseDragStampsAndConnectsEachFrame) {
  CanvasScene s(eraser());
  s.mouseDown(20, 45);
  s.mouseMove(60, 45);
  s.mouseMove(100, 47);
  s.mouseUp(100, 47);
  Expected e(eraser());
  e.c().DrawCircle(20, 45);
  // The first frame also draws a line, from the press point to itself, because no earlier point
  // exists. The release adds no painting of its own.
  e.c().DrawLine(20, 45, 20, 45);
  e.c().DrawCircle(60, 45);
  e.c().DrawLine(20, 45, 60, 45);
  e.c().DrawCircle(100, 47);
  e.c().DrawLine(60, 45, 100, 47);
  EXPECT_EQ(s.bytes(), e.s.bytes());
  EXPECT_EQ(s.canvas->checkAlphaValue, e.c().checkAlphaValue);
  // (80, 46) is 20 pixels from the nearest stamp, far beyond brush 4, so only the connecting line
  // can have cleared it. (130, 45) lies past the end of the stroke.
  EXPECT_EQ(s.alphaAt(80, 46), 0);
  EXPECT_EQ(s.alphaAt(130, 45), 255);
  EXPECT_TRUE(s.textureMatchesBuffer());
}

TEST(CanvasPointer, MouseStrokeStartsAtTheFirstHitAndRestartsAfterLeaving) {
  CanvasScene s(eraser());
  // A first stroke ends at (20, 45).
  s.mouseDown(20, 45);
  s.mouseUp(20, 45);
  // Pressed off the canvas and dragged onto it: no line from (20, 45).
  s.tw.mouseDown(s.offCanvas().x, s.offCanvas().y);
  EXPECT_TRUE(s.canvas->wentOutside);
  s.mouseMove(60, 45);
  EXPECT_FALSE(s.canvas->wentOutside);
  // Halfway between the old stroke's end and the new start: it would be transparent had the two
  // been joined.
  EXPECT_EQ(s.alphaAt(40, 45), 255);
  EXPECT_EQ(s.alphaAt(60, 45), 0);
  // Off and back on while held: a new stroke at the re-entry point, no connecting line.
  s.tw.mouseMove(s.offCanvas().x, s.offCanvas().y);
  s.mouseMove(120, 45);
  s.mouseUp(120, 45);
  EXPECT_EQ(s.alphaAt(90, 45), 255);
  EXPECT_EQ(s.alphaAt(120, 45), 0);
}

TEST(CanvasPointer, TouchBridgesTheGapWhereTheMouseDoesNot) {
  CanvasScene s(eraser([](VelmorMasking& c) { c.enableTouch = true; }));
  s.touchDown(0, 20, 45);
  s.touchMove(0, 60, 45);
  // The finger leaves without lifting, so its stroke is still open when it comes back at (120, 45)
  // and the line from (60, 45) is drawn.
  s.tw.touchMove(0, s.offCanvas().x, s.offCanvas().y);
  EXPECT_FALSE(s.canvas->wentOutside);
  s.touchMove(0, 120, 45);
  s.touchUp(0, 120, 45);
  // `wasTouching` is dropped in a frame that has no touches, which takes one more step after the
  // finger lifts.
  s.tw.step();
  EXPECT_EQ(s.alphaAt(90, 45), 0);
  EXPECT_FALSE(s.canvas->wasTouching);
  // Two fingers paint separately; ids outside 0..19 are ignored.
  s.touchDown(3, 30, 10);
  s.touchDown(25, 100, 80);
  s.touchMove(3, 50, 10);
  EXPECT_EQ(s.alphaAt(40, 10), 0);
  EXPECT_EQ(s.alphaAt(100, 80), 255);
  // The stored position is the pixel's centre, hence 50 plus a half.
  EXPECT_EQ(s.canvas->pixelUVs[3].x, 50.5f);
}

TEST(CanvasPointer, FollowedObjectPaintsWhereverThePointerIs) {
  engine::Object* target = nullptr;
  SceneOptions o = eraser([&target](VelmorMasking& c) {
    c.isFollowObject = true;
    engine::Object& t = c.object().world()->createObject("Sponge");
    target = &t;
    c.objectToFollow = &t;
  });
  CanvasScene s(o);
  // The canvas is 10 world units high and centred on the origin, so its width follows from the
  // aspect ratio: about 17.78.
  const float w = 10.0f * 160 / 90;
  // Puts the object over the centre of pixel (120, 30): x = 120.5 / 160 * 17.78 - 8.89 = 4.5 and y
  // = 30.5 / 90 * 10 - 5, about -1.61.
  target->transform().setPosition({(120.5f / 160) * w - w / 2, (30.5f / 90) * 10 - 5, 0});
  s.mouseDown(20, 45);
  s.mouseMove(25, 70);
  s.mouseUp(25, 70);
  EXPECT_EQ(s.alphaAt(120, 30), 0);
  EXPECT_EQ(s.alphaAt(20, 45), 255);
  EXPECT_EQ(s.alphaAt(25, 70), 255);
  // Without an object to follow nothing is painted.
  s.canvas->objectToFollow = nullptr;
  // Removes what the first stroke erased, so that a count of 0 afterwards proves the second press
  // painted nothing.
  s.canvas->ClearImage();
  s.mouseDown(20, 45);
  s.mouseUp(20, 45);
  EXPECT_EQ(s.canvas->transparentPixelCount(), 0);
}

TEST(CanvasPointer, SelectedUiObjectOrPointerOverUiBlocksPainting) {
  for (bool touchMode : {false, true}) {
    SCOPED_TRACE(touchMode ? "touch" : "mouse");
    engine::Object* button = nullptr;
    CanvasScene s(eraser([&](VelmorMasking& c) {
      c.enableTouch = touchMode;
      engine::World& w = *c.object().world();
      engine::Object& ui = w.createObject("UI");
      // Matches the 160 x 90 canvas, so one UI unit equals one canvas pixel: 80 - 40 = 40 is the
      // button's centre and its size covers x 30 to 50.
      ui.addComponent<engine::UiCanvas>().referenceResolution = {160, 90};
      engine::Object& b = w.createObject("Button", &ui);
      b.transform().setLocalPosition({-40, 0, 0});  // over canvas pixel (40, 45)
      b.addComponent<engine::UiRect>().size = {20, 20};
      b.addComponent<engine::Image>().raycastTarget = true;
      button = &b;
    }));
    auto down = [&](float x, float y) { touchMode ? s.touchDown(0, x, y) : s.mouseDown(x, y); };
    auto move = [&](float x, float y) { touchMode ? s.touchMove(0, x, y) : s.mouseMove(x, y); };
    auto up = [&](float x, float y) {
      if (touchMode) {
        s.touchUp(0, x, y);
        // Runs a frame without touches so that the touch stroke is finished before the next press.
        s.tw.step();
      } else {
        s.mouseUp(x, y);
      }
    };
    down(40, 45);
    up(40, 45);
    EXPECT_EQ(s.canvas->transparentPixelCount(), 0) << "over the UI";
    // A press on empty space clears the selection, so select while dragging.
    down(100, 45);
    EXPECT_EQ(s.alphaAt(100, 45), 0);
    s.canvas->eventSystem->setSelectedUiObject(button);
    // (140, 45) is well away from the button, so it is the selection alone that blocks painting
    // here.
    move(140, 45);
    EXPECT_EQ(s.alphaAt(140, 45), 255) << "a UI object selected";
    s.canvas->eventSystem->setSelectedUiObject(nullptr);
    move(150, 20);
    EXPECT_EQ(s.alphaAt(150, 20), 0);
    up(150, 20);
  }
}

TEST(CanvasPointer, LockedTouchOffTheCanvasStopsEveryTouchThatFrame) {
  CanvasScene s(eraser([](VelmorMasking& c) { c.enableTouch = true, c.useLockArea = true; }));
  const Vec2 on = s.windowOf(80, 45);
  // Both presses are queued before a single step so that they arrive in the same frame, with the
  // finger that is off the canvas first.
  s.tw.queue({engine::InputEvent::TouchDown, 0, s.offCanvas()});
  s.tw.queue({engine::InputEvent::TouchDown, 1, on});
  s.tw.step();
  EXPECT_TRUE(s.canvas->wentOutside);
  // Finger 1 was on the canvas, yet its press painted nothing either: the miss by finger 0 ended
  // touch handling for the whole frame.
  EXPECT_EQ(s.canvas->transparentPixelCount(), 0);
  // Finger 1 goes on painting in later frames (finger 0 is no longer beginning).
  s.touchMove(1, 90, 45);
  EXPECT_EQ(s.alphaAt(90, 45), 0);
}

TEST(CanvasPointer, ModesWithoutStampsStillRefreshTheTexture) {
  for (DrawMode mode : {DrawMode::FloodFill, DrawMode::Pattern, DrawMode::Eraser}) {
    for (bool touchMode : {false, true}) {
      CanvasScene s(eraser([&](VelmorMasking& c) {
        // An interval of 10 seconds lets exactly one refresh run during the two frames of the
        // test.
        c.drawMode = mode, c.enableTouch = touchMode, c.realTimeTexUpdate = false, c.textureUpdateSpeed = 10;
      }));
      if (touchMode) {
        s.touchDown(0, 50, 50);
        s.touchMove(0, 70, 50);
      } else {
        s.mouseDown(50, 50);
        s.mouseMove(70, 50);
      }
      // The refresh ran (it moved the next throttled refresh) but had no changed pixels to send.
      EXPECT_EQ(s.canvas->transparentPixelCount(), 0);
      // The first hit came at 1/60 second and set the next refresh 10 seconds after that.
      EXPECT_FLOAT_EQ(s.canvas->nextTextureUpdate, 10.0f + 1.0f / 60);
      EXPECT_TRUE(s.canvas->textureNeedsUpdate);  // the second hit waits for the next refresh
      EXPECT_EQ(s.canvas->checkAlphaValue, 30);
    }
  }
}

TEST(CanvasPointer, MouseLineCommitReachesBeyondBothEnds) {
  // Overrides the brush size 4 that eraser() set just before.
  SceneOptions o = eraser([](VelmorMasking& c) { c.drawMode = DrawMode::ShapeLines, c.brushSize = 24; });
  o.screen = {320, 180};
  o.linePreview = true;
  CanvasScene s(o);
  s.mouseDown(100, 50);
  EXPECT_TRUE(s.canvas->haveStartedLine);
  EXPECT_EQ(s.canvas->firstClickX, 100);
  EXPECT_EQ(s.canvas->lineRenderer->getPosition(0), s.canvas->PixelToWorld(100, 50));
  EXPECT_EQ(s.canvas->previewLineCircleStart->transform().position(), s.canvas->PixelToWorld(100, 50));
  s.mouseMove(150, 50);
  s.mouseMove(200, 50);
  EXPECT_EQ(s.canvas->lineRenderer->getPosition(1), s.canvas->PixelToWorld(200, 50));
  EXPECT_EQ(s.canvas->transparentPixelCount(), 0);  // previews only
  s.mouseUp(200, 50);
  EXPECT_FALSE(s.canvas->haveStartedLine);
  // On release the line's end and the end marker are moved far away rather than switched off.
  EXPECT_EQ(s.canvas->lineRenderer->getPosition(1), (engine::Vec3{99999, 99999, 99999}));
  EXPECT_EQ(s.canvas->previewLineCircleEnd->transform().position(), (engine::Vec3{99999, 99999, 99999}));
  EXPECT_GT(s.canvas->transparentPixelCount(), 0);
  EXPECT_TRUE(s.textureMatchesBuffer());

  // The example line from (100, 50) to (200, 50) with brush 24 is drawn from (94, 50) to (206, 50).
  CanvasScene exact(o);
  VelmorMasking& c = *exact.canvas;
  // Pressing off the canvas starts no line, so the state can be set by hand to exact end points.
  // Releasing off the canvas as well keeps the pointer from replacing pixelUV before the commit.
  exact.tw.mouseDown(exact.offCanvas().x, exact.offCanvas().y);
  c.haveStartedLine = true, c.firstClickX = 100, c.firstClickY = 50, c.pixelUV = {200, 50};
  exact.tw.mouseUp(exact.offCanvas().x, exact.offCanvas().y);
  Expected e(o);
  // Each end is pushed out by 6 pixels along the line: 100 - 6 = 94 and 200 + 6 = 206.
  e.c().DrawLine(94, 50, 206, 50);
  EXPECT_EQ(exact.bytes(), e.s.bytes());
  EXPECT_GT(c.transparentPixelCount(), 0);
}

TEST(CanvasPointer, TouchLineCommitIsNotExtendedAndSnaps) {
  SceneOptions o = eraser([](VelmorMasking& c) {
    c.drawMode = DrawMode::ShapeLines, c.enableTouch = true, c.snapLinesToGrid = true, c.gridResolution = 16;
  });
  o.linePreview = true;
  CanvasScene s(o);
  // 160 pixels over 16 cells. Snapping goes down to a multiple of 10, so (37, 52) becomes (30, 50)
  // and (128, 75) becomes (120, 70).
  ASSERT_EQ(s.canvas->gridSize, 10);
  s.touchDown(0, 37, 52);
  EXPECT_EQ(s.canvas->firstClickX, 30);
  EXPECT_EQ(s.canvas->firstClickY, 50);
  EXPECT_EQ(s.canvas->previewLineCircleStart->transform().position(), s.canvas->PixelToWorld(30, 50));
  s.touchMove(0, 128, 75);
  s.touchUp(0, 128, 75);
  // The frame in which the finger lifts still paints nothing.
  EXPECT_EQ(s.canvas->transparentPixelCount(), 0);
  s.tw.step();  // the first frame without touches commits
  Expected e(o);
  // Runs between the two snapped points exactly, unlike the mouse line, which is lengthened at
  // both ends.
  e.c().DrawLine(30, 50, 120, 70);
  EXPECT_EQ(s.bytes(), e.s.bytes());
}

TEST(CanvasPointer, ThrottledUploadsFollowGameTime) {
  CanvasScene s(eraser([](VelmorMasking& c) { c.realTimeTexUpdate = false, c.textureUpdateSpeed = 0.1f; }));
  auto& tex = *s.canvas->drawingTexture;
  int uploads = 0;
  auto paintFrame = [&](int k) {
    const auto before = tex.uploadedBytes();
    s.mouseMove(static_cast<float>(10 + k % 140), 45);
    // Adds 1 when the byte counter moved during this frame, so frames with an upload are counted
    // rather than bytes.
    uploads += tex.uploadedBytes() != before;
  };
  s.mouseDown(10, 45);
  for (int k = 0; k < 60; ++k) paintFrame(k);  // one second at 60 frames per second
  // 0.1 second is 6 frames, which allows at most 10 uploads in 60 frames. If rounding delays each
  // refresh to the seventh frame, 8 remain.
  EXPECT_GE(uploads, 8);
  EXPECT_LE(uploads, 10);
  // Game time frozen: painting goes on in the buffer, nothing is uploaded.
  s.tw.world().time().timeScale = 0;
  uploads = 0;
  // The shift by 3 takes the pointer to x = 72, past the 69 reached before, so new pixels are
  // certain to be waiting in the buffer.
  for (int k = 0; k < 60; ++k) paintFrame(k + 3);
  EXPECT_EQ(uploads, 0);
  EXPECT_FALSE(s.textureMatchesBuffer());
  EXPECT_TRUE(s.canvas->textureNeedsUpdate);
  s.tw.world().time().timeScale = 1;
  // Seven frames last about 0.117 second, just over the interval, so a refresh must come due while
  // the button is still held.
  s.tw.step(7);
  EXPECT_TRUE(s.textureMatchesBuffer());
}

TEST(CanvasPointer, StopTouchPaintsAndUploadsNothing) {
  CanvasScene s(eraser([](VelmorMasking& c) { c.stopTouch = true; }));
  const auto before = s.canvas->drawingTexture->uploadedBytes();
  // Sets a pending update by hand; without it, the unchanged byte count could simply mean there
  // was nothing to send.
  s.canvas->textureNeedsUpdate = true;
  s.mouseDown(50, 50);
  s.mouseMove(80, 50);
  EXPECT_EQ(s.canvas->transparentPixelCount(), 0);
  EXPECT_EQ(s.canvas->drawingTexture->uploadedBytes(), before);
}

TEST(CanvasPointer, UploadSendsOnlyTheChangedRectangleAndKeepsTheTextureExact) {
  CanvasScene s({.screen = {320, 180}, .image = canvastest::patternImage(320, 180),
                 .configure = [](VelmorMasking& c) { c.paintColor.a = 0; }});
  auto& tex = *s.canvas->drawingTexture;
  std::mt19937 rng(5);
  // 230400 bytes, the cost of sending the full image once.
  const std::uint64_t whole = 320 * 180 * 4;
  std::uint64_t sent = 0;
  int frames = 0;
  for (int stroke = 0; stroke < 6; ++stroke) {
    float x = static_cast<float>(rng() % 300), y = static_cast<float>(rng() % 170);
    // Even strokes erase and odd ones restore, so pixels change in both directions.
    s.canvas->paintColor.a = stroke % 2 ? 255 : 0;
    s.mouseDown(x, y);
    for (int k = 0; k < 12; ++k) {
      // Moves at most 10 pixels per axis and frame, which keeps each changed area small, and stays
      // within the canvas.
      x = std::clamp(x + static_cast<float>(rng() % 21) - 10, 0.0f, 319.0f);
      y = std::clamp(y + static_cast<float>(rng() % 21) - 10, 0.0f, 179.0f);
      const auto before = tex.uploadedBytes();
      s.mouseMove(x, y);
      sent += tex.uploadedBytes() - before;
      ++frames;
      ASSERT_TRUE(s.textureMatchesBuffer()) << "stroke " << stroke << " frame " << k;
      // Sending the pixels must also empty the dirty rectangle, or the next frame would send them
      // again.
      ASSERT_TRUE(s.canvas->dirtyRect().w == 0);
    }
    s.mouseUp(x, y);
  }
  // The average per move has to stay below 57600 bytes, a quarter of the image.
  EXPECT_LT(sent / static_cast<std::uint64_t>(frames), whole / 4);
  // A change to the whole canvas must reach the texture within the call itself, as no frame is
  // stepped before the comparison.
  s.canvas->ClearImageWithAlphaZero();
  EXPECT_TRUE(s.textureMatchesBuffer());
}

}  // namespace
