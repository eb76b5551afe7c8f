// Creation, validation messages, initialization, clearing, export and the setters.
#include <gtest/gtest.h>

#include "CanvasScene.h"
#include "engine/platform/sdl/SdlRenderDevice.h"

namespace {

using canvastest::CanvasScene;
using canvastest::SceneOptions;
using engine::LogLevel;

// One log entry a test waits for. The text is compared whole, and namesCanvas says whether the
// entry must carry the object "Canvas" as its context or no context at all.
struct Expected {
  LogLevel level;
  std::string text;
  bool namesCanvas;
};

// Walks the whole log instead of stopping at the first hit, so a repeated message fails as surely
// as a missing one. Entries with other text are passed over, which lets a scene log further
// messages without disturbing this check.
void expectLogged(const engine::MemoryLog& log, const Expected& e) {
  int found = 0;
  for (const auto& entry : log.entries()) {
    if (entry.text != e.text) continue;
    ++found;
    EXPECT_EQ(entry.level, e.level) << e.text;
    EXPECT_EQ(entry.hasContext, e.namesCanvas) << e.text;
    if (e.namesCanvas) {
      EXPECT_EQ(entry.context, "Canvas") << e.text;
    }
  }
  EXPECT_EQ(found, 1) << "expected once: " << e.text;
}

// Must stay equal to the logged text to the letter, because expectLogged compares whole strings.
const std::string kConnectWarning =
    "Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh borders wrapping";

// Pins down what a canvas looks like when no field is configured; the other tests change one thing
// or a few from this state.
TEST(CanvasSetup, DefaultCanvasIsTheScreenSizeOpaqueWhiteAndOnlyWarnsAboutStrokes) {
  CanvasScene s;
  VelmorMasking& c = *s.canvas;
  EXPECT_EQ(c.texWidth, 160);
  EXPECT_EQ(c.texHeight, 90);
  EXPECT_TRUE(std::all_of(c.pixels.data(), c.pixels.data() + c.pixels.size(), [](std::uint8_t b) { return b == 255; }));
  // The pixel buffer has to start on a 64-byte boundary; an allocation without that alignment can
  // miss it.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.pixels.data()) % 64, 0u);
  EXPECT_EQ(s.material->getTexture("_MainTex"), c.drawingTexture);
  EXPECT_TRUE(s.textureMatchesBuffer());
  EXPECT_EQ(c.drawingTexture->filterMode, engine::FilterMode::Point);
  EXPECT_FALSE(c.usingClearingImage);
  // The four derived values follow from a brush size of 24: 2 * 24 = 48, 24 * 24 = 576, 4 * 576 =
  // 2304 and 24 / 4 = 6.
  EXPECT_EQ(c.brushSizeX1, 48);
  EXPECT_EQ(c.brushSizeXbrushSize, 576);
  EXPECT_EQ(c.brushSizeX4, 2304);
  EXPECT_EQ(c.brushSizeDiv4, 6);
  // Integer division, so the expected grid size for a 160-pixel-wide canvas is 1, not 1.25.
  EXPECT_EQ(c.gridSize, 160 / 128);
  EXPECT_EQ(c.pixelUVs.size(), 20u);
  EXPECT_EQ(c.transparentPixelCount(), 0);
  ASSERT_EQ(s.tw.log().entries().size(), 1u);
  expectLogged(s.tw.log(), {LogLevel::Warning, kConnectWarning, false});
}

// Runs both routes that could repeat the warning, switching the object off and on and calling
// InitializeEverything directly, three times over. The count must stay at the one entry from the
// scene's creation.
TEST(CanvasSetup, TheStrokeWarningIsSaidOncePerCanvasNotPerActivation) {
  CanvasScene s;
  for (int i = 0; i < 3; ++i) {
    s.canvas->object().setActive(false);
    s.canvas->object().setActive(true);
    s.canvas->InitializeEverything();
  }
  EXPECT_EQ(s.tw.log().count(kConnectWarning), 1);
}

// Table test with a fresh scene for each row, so no message can leak from one case to the next.
// The rows alter the options before the scene is built, because the messages come up while the
// canvas is being set up.
TEST(CanvasSetup, EveryValidationMessageWithItsObject) {
  struct Case {
    const char* name;
    std::function<void(SceneOptions&)> setup;
    Expected expected;
  };
  // Turns a function that sets canvas fields into one that sets scene options. The fields are then
  // written inside the world's build step, ahead of the canvas's creation. f is captured by value
  // because the returned lambda outlives this call.
  auto configure = [](std::function<void(VelmorMasking&)> f) { return [f](SceneOptions& o) { o.configure = f; }; };
  // The last flag of a row differs between messages: some name the canvas object and others, such
  // as the scaler and collider ones, have no context. Widths 9000 and 5000 are separate cases,
  // since the first is reported as invalid and the second as clamped. The area size row sets
  // useThreshold and still expects the warning.
  const Case cases[] = {
      {"no event system", [](SceneOptions& o) { o.eventSystem = false; },
       {LogLevel::Error, "GameObject EventSystem is missing from scene, will have problems with the UI", true}},
      {"no camera", [](SceneOptions& o) { o.camera = false; },
       {LogLevel::Error, "MainCamera not founded, you must have 1 camera active & tagged as MainCamera", true}},
      {"no property", [](SceneOptions& o) { o.materialProperty = false; },
       {LogLevel::Error, "Fatal error: Current shader doesn't have a property: '_MainTex'", true}},
      {"area size", configure([](VelmorMasking& c) { c.getAreaSize = true, c.useThreshold = true; }),
       {LogLevel::Warning, "getAreaSize is enabled, but both useThreshold or useMaskLayerOnly are not enabled, getAreaSize might not work", true}},
      {"no layers", configure([](VelmorMasking& c) { c.paintLayerMask = 0; }),
       {LogLevel::Warning, "paintLayerMask is set to 'nothing', assign same layer where the drawing canvas is", true}},
      {"width", configure([](VelmorMasking& c) { c.overrideResolution = true, c.overrideWidth = 9000; }),
       {LogLevel::Warning, "Invalid overrideWidth:9000", true}},
      {"height", configure([](VelmorMasking& c) { c.overrideResolution = true, c.overrideHeight = -3; }),
       {LogLevel::Warning, "Invalid overrideHeight:-3", true}},
      {"scaler", configure([](VelmorMasking& c) { c.overrideResolution = true, c.resolutionScaler = 2; }),
       {LogLevel::Warning, "Cannot use resolutionScaler with OverrideResolution, setting resolutionScaler to default (1)", false}},
      {"no collider", [](SceneOptions& o) { o.meshCollider = false; },
       {LogLevel::Error, "MeshCollider is missing, won't be able to raycast to canvas object", false}},
      {"no mesh", [](SceneOptions& o) { o.meshFilter = false; },
       {LogLevel::Warning, "Mesh or MeshFilter is missing, won't be able to see the canvas object", false}},
      {"clamp", configure([](VelmorMasking& c) { c.overrideResolution = true, c.overrideWidth = 5000; }),
       {LogLevel::Error, "overrideWidth or overrideWidth is invalid - clamping to 4 or 4096", false}},
      {"texture size", [](SceneOptions& o) {
         // An image on the material and overrideResolution compete for the canvas size; the image
         // wins and the override is reported as unused.
         o.image = canvastest::patternImage(40, 30);
         o.configure = [](VelmorMasking& c) { c.overrideResolution = true; };
       },
       {LogLevel::Warning, "overrideResolution is not used, when canvas texture is assiged to material, we need to use the texture size", false}},
  };
  for (const Case& k : cases) {
    // Adds the row's name to any failure below, which would otherwise show only the shared loop
    // lines.
    SCOPED_TRACE(k.name);
    SceneOptions o;
    k.setup(o);
    CanvasScene s(o);
    s.tw.expectLog(k.expected.text);
    expectLogged(s.tw.log(), k.expected);
    // The canvas goes on working whatever was reported.
    EXPECT_TRUE(s.canvas->enabled());
    // Holds even for the rows logged as errors: without a camera or the texture property there is
    // still a pixel buffer.
    EXPECT_FALSE(s.canvas->pixels.empty());
  }
}

// Separates the size the texture gets from the value left in the override field, as the two
// repairs treat that field differently.
TEST(CanvasSetup, OverrideSizesAndTheirRepairs) {
  // w, h and scaler go in; texW and texH are the resulting canvas size, and overrideW is what the
  // overrideWidth field holds afterwards.
  struct Case {
    int w, h;
    float scaler;
    int texW, texH;
    int overrideW;
  };
  // 9000 is replaced by 1 and then raised to 4 silently; 5000 is clamped to 4096; 2 is raised to 4.
  for (Case k : {Case{9000, 100, 1, 4, 100, 1}, Case{5000, 100, 1, 4096, 100, 5000}, Case{2, 3, 1, 4, 4, 2},
                 Case{64, 48, 2, 64, 48, 64}}) {
    CanvasScene s({.configure = [k](VelmorMasking& c) {
      c.overrideResolution = true, c.overrideWidth = k.w, c.overrideHeight = k.h, c.resolutionScaler = k.scaler;
    }});
    // What each repair says is the validation test's; here only what it leaves counts.
    s.tw.allowLog("Invalid overrideWidth:");
    // Allowed and not expected, because the rows differ in what they log: 64 by 48 needs no
    // clamping, while 5000 does.
    s.tw.allowLog("overrideWidth or overrideWidth is invalid");
    s.tw.allowLog("Cannot use resolutionScaler with OverrideResolution");
    EXPECT_EQ(s.canvas->texWidth, k.texW);
    EXPECT_EQ(s.canvas->texHeight, k.texH);
    // The invalid 9000 is overwritten in the field with 1, but clamping leaves the field alone:
    // 5000 stays 5000 beside a 4096-wide texture, and 2 stays 2 beside a 4-wide one.
    EXPECT_EQ(s.canvas->overrideWidth, k.overrideW);
    // With overrideResolution on, a scaler of 2 is put back to 1, so 64 by 48 is used as given.
    EXPECT_EQ(s.canvas->resolutionScaler, 1.0f);
    EXPECT_EQ(s.canvas->drawingTexture->width(), k.texW);
  }
}

// The override width of 500 is there to be ignored: the 40 by 30 image decides the size and fills
// both the working and the clearing buffer.
TEST(CanvasSetup, ClearingImageGivesSizeAndContent) {
  auto image = canvastest::patternImage(40, 30);
  CanvasScene s({.image = image, .configure = [](VelmorMasking& c) { c.overrideResolution = true, c.overrideWidth = 500; }});
  s.tw.expectLog("overrideResolution is not used, when canvas texture is assiged to material");
  VelmorMasking& c = *s.canvas;
  EXPECT_TRUE(c.usingClearingImage);
  EXPECT_EQ(c.texWidth, 40);
  EXPECT_EQ(c.texHeight, 30);
  EXPECT_TRUE(std::equal(image->pixels(), image->pixels() + image->byteSize(), c.pixels.data()));
  EXPECT_TRUE(std::equal(image->pixels(), image->pixels() + image->byteSize(), c.clearPixels.data()));
  // The canvas puts its own texture into the material in place of the image, so strokes go to that
  // texture and the source image stays a separate object.
  EXPECT_NE(s.material->getTexture("_MainTex"), image);
  EXPECT_EQ(s.material->getTexture("_MainTex"), c.drawingTexture);
  // Compares the canvas's own count with a fresh scan. The checker makes this meaningful: in each
  // 40-pixel row five of the ten cells have alpha 0, so 30 rows give 600 transparent pixels.
  EXPECT_EQ(c.transparentPixelCount(), s.scanTransparent());
}

// The adjustment is scaled by screen height / 480, here 960 / 480 = 2. {10, 20} becomes {20, 40},
// and the canvas is 200 + 20 = 220 by 960 + 40 = 1000.
TEST(CanvasSetup, SizeAdjustFollowsTheScreenHeightAtEveryInitialization) {
  CanvasScene s({.screen = {200, 960}, .configure = [](VelmorMasking& c) { c.canvasSizeAdjust = {10, 20}; }});
  EXPECT_EQ(s.canvas->canvasSizeAdjust, (engine::Vec2{20, 40}));
  EXPECT_EQ(s.canvas->texWidth, 220);
  EXPECT_EQ(s.canvas->texHeight, 1000);
  s.canvas->InitializeEverything();
  // The scaled value is stored back in the field, so a second initialization doubles it again to
  // {40, 80} and the width becomes 200 + 40 = 240. Calling InitializeEverything twice is therefore
  // not the same as calling it once.
  EXPECT_EQ(s.canvas->canvasSizeAdjust, (engine::Vec2{40, 80}));
  EXPECT_EQ(s.canvas->texWidth, 240);
}

// The factor is 90 / 480 = 0.1875, so -1000 takes off 187.5 pixels and both sides of 160 by 90
// fall below zero. Each is raised to 1, which leaves one pixel of 4 bytes.
TEST(CanvasSetup, ScreenSizeBelowOnePixelStillMakesACanvas) {
  CanvasScene s({.configure = [](VelmorMasking& c) { c.canvasSizeAdjust = {-1000, -1000}; }});
  EXPECT_EQ(s.canvas->texWidth, 1);
  EXPECT_EQ(s.canvas->texHeight, 1);
  EXPECT_EQ(s.canvas->pixels.size(), 4u);
}

TEST(CanvasSetup, InitialAlphaZeroStartsTransparentWithColoursKept) {
  CanvasScene s({.configure = [](VelmorMasking& c) { c.isInitialAlphaZero = true; }});
  const VelmorMasking& c = *s.canvas;
  // Byte 3 of every pixel is alpha. Only that is zeroed; the colour bytes keep the white of a
  // canvas without an image.
  for (std::size_t k = 0; k < c.pixels.size(); ++k) ASSERT_EQ(c.pixels[k], k % 4 == 3 ? 0 : 255);
  EXPECT_EQ(c.transparentPixelCount(), 160 * 90);
  EXPECT_TRUE(s.textureMatchesBuffer());
}

// Paints over the image first, so that each clearing call has something to undo, then checks the
// buffer, the uploaded texture and the transparent count.
TEST(CanvasSetup, ClearOperationsRestoreAndUpload) {
  auto image = canvastest::patternImage(48, 32);
  CanvasScene s({.image = image});
  VelmorMasking& c = *s.canvas;
  c.SetBrushSize(6);
  c.paintColor = {9, 9, 9, 128};
  // The centres run from (0, 0) to (45, 27), inside the 48 by 32 canvas, but the first brush hangs
  // over the corner.
  for (int k = 0; k < 10; ++k) c.DrawCircle(5 * k, 3 * k);
  // Taken before clearing, since ClearImageWithAlphaZero must keep the painted colours and drop
  // nothing but alpha.
  auto painted = s.bytes();
  const int countdown = c.checkAlphaValue;
  // Raised by hand so that the later check can tell whether a clearing call lowers it.
  c.textureNeedsUpdate = true;

  c.ClearImageWithAlphaZero();
  for (std::size_t k = 0; k < painted.size(); ++k) ASSERT_EQ(c.pixels[k], k % 4 == 3 ? 0 : painted[k]);
  EXPECT_TRUE(s.textureMatchesBuffer());
  EXPECT_EQ(c.transparentPixelCount(), 48 * 32);

  c.ClearImageWithImage();
  EXPECT_TRUE(std::equal(image->pixels(), image->pixels() + image->byteSize(), c.pixels.data()));
  EXPECT_TRUE(s.textureMatchesBuffer());
  EXPECT_EQ(c.transparentPixelCount(), s.scanTransparent());
  // Neither touches the countdown or the pending-upload flag.
  EXPECT_EQ(c.checkAlphaValue, countdown);
  EXPECT_TRUE(c.textureNeedsUpdate);

  // The buffer already equals the image at this point; without new strokes the check on
  // ClearImage(true) would pass even if the call did nothing.
  for (int k = 0; k < 10; ++k) c.DrawCircle(4 * k, 2 * k);
  c.ClearImage(true);
  EXPECT_TRUE(std::equal(image->pixels(), image->pixels() + image->byteSize(), c.pixels.data()));
}

TEST(CanvasSetup, ClearImageWithoutClearingImageIsWhite) {
  CanvasScene s;
  VelmorMasking& c = *s.canvas;
  c.DrawCircle(50, 50);
  c.ClearImage();
  EXPECT_TRUE(std::all_of(c.pixels.data(), c.pixels.data() + c.pixels.size(), [](std::uint8_t b) { return b == 255; }));
  EXPECT_TRUE(s.textureMatchesBuffer());
  // ClearImage leaves no upload pending, and the texture already matches the buffer.
  // ClearImageWithImage differs here: it leaves the flag as it found it.
  EXPECT_FALSE(c.textureNeedsUpdate);
}

// Swaps the image on a running canvas and sorts out what starts afresh (size, texture, pixels)
// from what carries on (the countdown, the warning already given, the accumulated size
// adjustment).
TEST(CanvasSetup, SetCanvasImageReinitializesFromTheNewImage) {
  CanvasScene s({.configure = [](VelmorMasking& c) { c.canvasSizeAdjust = {1, 1}; }});
  VelmorMasking& c = *s.canvas;
  for (int k = 0; k < 7; ++k) c.DrawCircle(10, 10);
  auto oldTexture = c.drawingTexture;
  // Emptied so that the count of zero further down concerns the re-initialization alone; the
  // set-up warning is already in the log.
  s.tw.log().clear();
  auto image = canvastest::patternImage(24, 16);
  c.SetCanvasImage(image);
  EXPECT_TRUE(c.usingClearingImage);
  EXPECT_EQ(c.texWidth, 24);
  EXPECT_EQ(c.texHeight, 16);
  EXPECT_NE(c.drawingTexture, oldTexture);
  EXPECT_EQ(s.material->getTexture("_MainTex"), c.drawingTexture);
  EXPECT_TRUE(std::equal(image->pixels(), image->pixels() + image->byteSize(), c.pixels.data()));
  EXPECT_EQ(c.checkAlphaValue, 30 - 7);  // re-initialization keeps the countdown
  // Built with the reciprocal, not as 90 / 480, because the next line compares floats exactly and
  // another order of operations may round differently. The factor is about 0.1875 and is applied
  // twice, once per initialization, giving about 0.035.
  const float f = 1.0f * (90.0f * (1.0f / 480.0f));
  EXPECT_EQ(c.canvasSizeAdjust.x, 1.0f * f * f);
  EXPECT_EQ(s.tw.log().count(kConnectWarning), 0) << "said once, when the canvas was first set up";
  // Initializing again keeps the image read last as the clearing image.
  c.paintColor.a = 0;
  // Punches a transparent hole into the canvas, so that matching the image afterwards proves the
  // pixels were restored.
  c.DrawCircle(12, 8);
  c.InitializeEverything();
  EXPECT_TRUE(std::equal(image->pixels(), image->pixels() + image->byteSize(), c.pixels.data()));
  EXPECT_EQ(c.texWidth, 24);
}

// At scale 1 the export is a byte-for-byte copy in a new texture. At scale 2 the canvas is 320
// wide and the export is brought back to the screen's 160 by 90.
TEST(CanvasSetup, ExportedTextureMatchesTheBufferAtAnyScale) {
  CanvasScene s;
  VelmorMasking& c = *s.canvas;
  c.paintColor.a = 0;
  c.DrawCircle(40, 40);
  auto same = c.GetCanvasAsTexture();
  ASSERT_EQ(same->width(), 160);
  EXPECT_TRUE(std::equal(c.pixels.data(), c.pixels.data() + c.pixels.size(), same->pixels()));
  EXPECT_NE(same, c.drawingTexture);

  CanvasScene half({.configure = [](VelmorMasking& v) { v.resolutionScaler = 2; }});
  VelmorMasking& h = *half.canvas;
  ASSERT_EQ(h.texWidth, 320);
  h.paintColor.a = 0;
  // Gives the scaled export an edge to get wrong: the hole centred on canvas pixel (100, 60) must
  // appear around texel (50, 30).
  h.DrawCircle(100, 60);
  auto small = h.GetCanvasAsTexture();
  ASSERT_EQ(small->width(), 160);
  ASSERT_EQ(small->height(), 90);
  // Each texel is the canvas pixel at twice its position.
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 160; ++x)
      ASSERT_EQ(small->pixels()[(y * 160 + x) * 4 + 3], half.alphaAt(2 * x, 2 * y)) << x << "," << y;
}

TEST(CanvasSetup, ScreenshotOfAFullScreenQuadIsTheScreen) {
  CanvasScene s;
  std::string err;
  std::shared_ptr<engine::RenderDevice> device = engine::SdlRenderDevice::offscreen(160, 90, err);
  ASSERT_NE(device, nullptr) << err;
  // The device must be in place before the step, so that a frame has been drawn on it when
  // GetScreenshot reads the picture back.
  s.tw.platform().setRenderDevice(device);
  VelmorMasking& c = *s.canvas;
  s.tw.step();
  auto shot = c.GetScreenshot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 160);
  EXPECT_EQ(shot->height(), 90);
  // The picture under the quad was read back: the white canvas, corner to corner.
  auto at = [&](int x, int y) { return shot->pixels() + (static_cast<size_t>(y) * 160 + static_cast<size_t>(x)) * 4; };
  // The corners test the fit: the camera's half height of 5 shows 10 units, exactly the quad's
  // height, so a quad too small or shifted would leave background at an edge.
  for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 89}, {159, 89}, {80, 45}}) {
    EXPECT_EQ(at(x, y)[0], 255) << x << "," << y;
    EXPECT_EQ(at(x, y)[3], 255) << x << "," << y;
  }
}

TEST(CanvasSetup, BrushSizeAndModeSetters) {
  CanvasScene s({.configure = [](VelmorMasking& c) { c.brushSize = 40; }});
  VelmorMasking& c = *s.canvas;
  // The size of 40 was written straight to the field. Initialization derives 4 * 40 * 40 = 6400
  // from it but keeps the spacing at 6, where SetBrushSize(40) would give 10.
  EXPECT_EQ(c.brushSizeDiv4, 6);  // initialization leaves the spacing alone
  EXPECT_EQ(c.brushSizeX4, 6400);
  struct Size {
    int in, size, div4;
  };
  // Sizes are held within 1 to 999, so 0 and -7 become 1 and 5000 becomes 999. The spacing is an
  // integer quarter: 999 / 4 = 249, 13 / 4 = 3 and 1 / 4 = 0.
  for (Size k : {Size{0, 1, 0}, Size{5000, 999, 249}, Size{24, 24, 6}, Size{-7, 1, 0}, Size{13, 13, 3}}) {
    c.SetBrushSize(k.in);
    EXPECT_EQ(c.brushSize, k.size);
    EXPECT_EQ(c.brushSizeDiv4, k.div4);
    EXPECT_EQ(c.brushSizeX1, 2 * k.size);
    EXPECT_EQ(c.brushSizeXbrushSize, k.size * k.size);
    EXPECT_EQ(c.brushSizeX4, 4 * k.size * k.size);
  }
  struct Mode {
    void (VelmorMasking::*setter)();
    DrawMode mode;
  };
  // Setter and mode names do not match one to one: SetDrawModeShapes selects CustomBrush and
  // SetDrawModeBrush selects Default. Neighbouring rows have different modes, so a setter that
  // does nothing is caught from the second row on.
  for (Mode m : {Mode{&VelmorMasking::SetDrawModeLine, DrawMode::ShapeLines}, Mode{&VelmorMasking::SetDrawModeBrush, DrawMode::Default},
                 Mode{&VelmorMasking::SetDrawModeFill, DrawMode::FloodFill}, Mode{&VelmorMasking::SetDrawModeShapes, DrawMode::CustomBrush},
                 Mode{&VelmorMasking::SetDrawModePattern, DrawMode::Pattern}, Mode{&VelmorMasking::SetDrawModeEraser, DrawMode::Eraser}}) {
    (c.*m.setter)();
    EXPECT_EQ(c.drawMode, m.mode);
  }
  c.SetBrushAlphaStrength(0.5f);
  // The setter does not store its argument as given: 0.5 leaves 0.01 in the field.
  EXPECT_EQ(c.brushAlphaStrength, 0.01f);
}

TEST(CanvasSetup, LinePreviewObjectsFollowColourAndSize) {
  CanvasScene s({.linePreview = true, .configure = [](VelmorMasking& c) { c.resolutionScaler = 2; }});
  VelmorMasking& c = *s.canvas;
  ASSERT_TRUE(c.lineRenderer);
  ASSERT_TRUE(c.previewLineCircleStart);
  ASSERT_TRUE(c.previewLineCircleEnd);
  // The start and end circles are copies; the template object itself is not used as either of
  // them.
  EXPECT_NE(c.previewLineCircleStart.get(), s.preview);
  // Until a line is drawn, the preview sits at a far-off position instead of being switched off.
  EXPECT_EQ(c.lineRenderer->getPosition(0), (engine::Vec3{99999, 99999, 99999}));
  EXPECT_EQ(c.previewLineCircleEnd->transform().position(), (engine::Vec3{99999, 99999, 99999}));
  c.SetPaintColor({255, 0, 51, 255});
  c.SetBrushSize(10);
  EXPECT_EQ(c.lineRenderer->startWidth, 10.0f);
  // The byte colour is converted to the 0 to 1 range: 51 / 255 = 0.2.
  EXPECT_EQ(c.lineRenderer->endColor, (engine::Color{1, 0, 0.2f, 1}));
  auto* sr = c.previewLineCircleStart->getComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sr->color, (engine::Color{1, 0, 0.2f, 1}));
  EXPECT_FLOAT_EQ(c.previewLineCircleEnd->transform().localScale().x, 4.0f);
  // A second initialization makes no further copies.
  auto* start = c.previewLineCircleStart.get();
  c.InitializeEverything();
  EXPECT_EQ(c.previewLineCircleStart.get(), start);
}

TEST(CanvasSetup, DestructionDropsTextureAndBuffers) {
  CanvasScene s;
  // A weak pointer, so the test itself does not keep the texture alive.
  std::weak_ptr<engine::Texture> tex = s.canvas->drawingTexture;
  // The material is held by the scene and outlives the canvas object. Its reference has to go
  // first, or the texture could not expire whatever the canvas releases.
  s.material->setTexture("_MainTex", nullptr);
  s.tw.world().destroy(*s.canvasObject);
  s.tw.step();
  EXPECT_TRUE(tex.expired());
}

}  // namespace

TEST(CanvasSetup, BuffersPreparedAheadStartTheCanvasAsItsOwnStartWould) {
  // A canvas switched off at its load and switched on later, with its buffers prepared between
  // (as the workshop does for the chosen car's layers) or not; the second case changes the
  // material's image after the preparation, so that what was prepared no longer fits.
  struct Case {
    const char* what;
    bool prepare;
    int laterW, laterH;  // the image when it starts (0: the one it had)
  };
  const Case cases[] = {
      {"not prepared", false, 0, 0},
      {"prepared", true, 0, 0},
      {"prepared, then another image", true, 20, 10},
      {"not prepared, then another image", false, 20, 10},
  };
  // Indexed like cases, and the comparisons at the end pair 0 with 1 and 2 with 3, so a reordered
  // or inserted row needs those indices changed too.
  std::vector<std::uint8_t> results[4], clears[4];
  for (int i = 0; i < 4; ++i) {
    const Case& k = cases[i];
    SCOPED_TRACE(k.what);
    CanvasScene s({.image = canvastest::patternImage(40, 30), .configure = [](VelmorMasking& c) { c.object().setActive(false); }});
    VelmorMasking& c = *s.canvas;
    // Guards the premise: had the canvas started during the build, preparing its buffers would
    // come too late to show anything.
    ASSERT_FALSE(c.drawingTexture) << "not started at its load";
    if (k.prepare) c.prepareBuffers();
    auto image = k.laterW ? canvastest::patternImage(k.laterW, k.laterH) : s.material->getTexture("_MainTex");
    s.material->setTexture("_MainTex", image);
    // Activation starts the canvas at once; the checks below follow without a step in between.
    s.canvasObject->setActive(true);
    EXPECT_EQ(c.texWidth, image->width());
    EXPECT_EQ(c.texHeight, image->height());
    // Leftover preparation would show here: the buffer made for 40 by 30 has 4800 bytes, while the
    // 20 by 10 image needs 800.
    EXPECT_TRUE(std::equal(image->pixels(), image->pixels() + image->byteSize(), c.pixels.data()));
    EXPECT_TRUE(std::equal(image->pixels(), image->pixels() + image->byteSize(), c.clearPixels.data()));
    EXPECT_TRUE(s.textureMatchesBuffer());
    EXPECT_EQ(s.material->getTexture("_MainTex"), c.drawingTexture);
    EXPECT_EQ(c.transparentPixelCount(), s.scanTransparent());
    // A stroke after the start paints the same, prepared or not.
    s.mouseDown(10, 5);
    s.tw.step(1);
    s.mouseMove(15, 8);
    s.tw.step(1);
    s.mouseUp(15, 8);
    s.tw.step(1);
    EXPECT_TRUE(s.textureMatchesBuffer());
    results[i] = s.bytes();
    clears[i].assign(c.clearPixels.data(), c.clearPixels.data() + c.clearPixels.size());
  }
  EXPECT_EQ(results[1], results[0]);
  EXPECT_EQ(clears[1], clears[0]);
  EXPECT_EQ(results[2], results[3]);
  EXPECT_EQ(clears[2], clears[3]);
}
