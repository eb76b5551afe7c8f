/*
 * Lets a pointer, fingers or a followed object paint into a canvas texture on a mesh. onFrame
 * casts a ray through the input position, turns the hit's texture coordinate into a canvas pixel
 * and stamps the current brush there, with walkStroke filling the gap since the previous position.
 * Stamps change a CPU buffer through the CanvasPixels view that canvas() builds, and tally_
 * carries the transparent count and the changed rectangle from one stamp to the next.
 * UpdateTexture later sends that rectangle to drawingTexture. InitializeEverything must have run
 * before any painting, because it settles the canvas size and creates the buffers, the texture and
 * the per-finger positions.
 */
#include "game/canvas/VelmorMasking.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/canvas/StrokeWalk.h"

using engine::Color32;
using engine::Log;
using engine::Vec2;
using engine::Vec3;

ENGINE_COMPONENT(VelmorMasking, engine::Behaviour)

namespace {

// Length of pixelUVs and pixelUVOlds, which are indexed directly by finger id; TouchPaint's range
// check relies on the same constant.
constexpr int kFingers = 20;
// Far-off spot where the line preview waits while no line is being drawn, so the preview objects
// are moved rather than destroyed and made again.
const Vec3 kParked{99999, 99999, 99999};
/// Canvas sides stay within this so that the byte count fits an int.
constexpr int kMaxSide = 16384;

/// Truncation toward zero that stays defined for values outside the int range (and NaN).
int truncToInt(float v) {
  // NaN is the one value that differs from itself; it becomes 0.
  if (!(v == v)) return 0;
  // 2147483520 is the largest float below 2^31. The next float up is 2^31 itself, whose cast to
  // int would be undefined, so the cut is made here.
  if (v >= 2147483520.0f) return INT_MAX;
  // -2^31 is exact as a float and equals INT_MIN, so nothing is lost at this end.
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

/// Nearest-texel copy of a w x h RGBA image into a dw x dh one.
void sampleNearest(const std::uint8_t* src, int sw, int sh, std::uint8_t* dst, int dw, int dh) {
  // Without a usable source the destination keeps what it held, which is zeros for a new
  // PixelBuffer.
  if (!src || sw <= 0 || sh <= 0) return;
  for (int y = 0; y < dh; ++y) {
    // Rounds down, so the result stays below sh: with sh 100 and dh 50, row 49 reads source row
    // 98. The product is taken in 64 bits, and a dh of 0 never gets here because the loop does not
    // run.
    const int sy = static_cast<int>(static_cast<long long>(y) * sh / dh);
    for (int x = 0; x < dw; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * sw / dw);
      std::memcpy(dst + (static_cast<std::size_t>(y) * dw + x) * 4, src + (static_cast<std::size_t>(sy) * sw + sx) * 4, 4);
    }
  }
}

}  // namespace

// Derived values such as brushSizeX1, gridSize and texWidth are left out: InitializeEverything
// computes them from these fields.
void VelmorMasking::reflect(engine::Fields<VelmorMasking>& f) {
  f.field("enableTouch", &VelmorMasking::enableTouch)
      .field("stopTouch", &VelmorMasking::stopTouch)
      .field("isInitialAlphaZero", &VelmorMasking::isInitialAlphaZero)
      .field("paintLayerMask", &VelmorMasking::paintLayerMask)
      .field("isFollowObject", &VelmorMasking::isFollowObject)
      .field("objectToFollow", &VelmorMasking::objectToFollow)
      .field("connectBrushStokes", &VelmorMasking::connectBrushStokes)
      .field("paintColor", &VelmorMasking::paintColor)
      .field("brushSize", &VelmorMasking::brushSize)
      .field("brushSizeMin", &VelmorMasking::brushSizeMin)
      .field("brushSizeMax", &VelmorMasking::brushSizeMax)
      .field("realTimeTexUpdate", &VelmorMasking::realTimeTexUpdate)
      .field("textureUpdateSpeed", &VelmorMasking::textureUpdateSpeed)
      .field("brushAlphaStrength", &VelmorMasking::brushAlphaStrength)
      .field("drawMode", &VelmorMasking::drawMode)
      .field("useLockArea", &VelmorMasking::useLockArea)
      .field("useMaskLayerOnly", &VelmorMasking::useMaskLayerOnly)
      .field("smoothenMaskEdges", &VelmorMasking::smoothenMaskEdges)
      .field("useThreshold", &VelmorMasking::useThreshold)
      .field("paintThreshold", &VelmorMasking::paintThreshold)
      .field("getAreaSize", &VelmorMasking::getAreaSize)
      .field("canDrawOnBlack", &VelmorMasking::canDrawOnBlack)
      .field("canvasSizeAdjust", &VelmorMasking::canvasSizeAdjust)
      .field("targetTexture", &VelmorMasking::targetTexture)
      .field("filterMode", &VelmorMasking::filterMode)
      .field("clearColor", &VelmorMasking::clearColor)
      .field("customBrushes", &VelmorMasking::customBrushes)
      .field("selectedBrush", &VelmorMasking::selectedBrush)
      .field("previewLineCircle", &VelmorMasking::previewLineCircle)
      .field("snapLinesToGrid", &VelmorMasking::snapLinesToGrid)
      .field("gridResolution", &VelmorMasking::gridResolution)
      .field("resolutionScaler", &VelmorMasking::resolutionScaler)
      .field("overrideResolution", &VelmorMasking::overrideResolution)
      .field("overrideWidth", &VelmorMasking::overrideWidth)
      .field("overrideHeight", &VelmorMasking::overrideHeight);
}

// ============================================================================================
// Set-up and buffers
// ============================================================================================

void VelmorMasking::onBuilt() {
  // With the load: the brush's spans (the first stroke finds them made) and room for the
  // fingers' positions, which the canvas's start fills in.
  if (footprint_.radius() != brushSize) footprint_.reset(brushSize);
  // Reserving sets aside capacity but leaves both vectors empty; indexing by finger id is valid
  // only after InitializeEverything has assigned kFingers entries.
  pixelUVs.reserve(kFingers);
  pixelUVOlds.reserve(kFingers);
}

// Makes the buffers and the texture ahead of time for a material that already carries an image.
// InitializeEverything collects them through preparedOr and preparedTexture. Does nothing once a
// canvas texture or a prepared one exists.
void VelmorMasking::prepareBuffers() {
  if (drawingTexture || prepared_.texture) return;
  auto* renderer = getComponent<engine::MeshRenderer>();
  engine::Material* material = renderer ? renderer->material.get() : nullptr;
  engine::AssetRef<engine::Texture> source = material ? material->getTexture(targetTexture) : nullptr;
  if (!source) return;  // its size follows the screen at its start: made then
  // Must be limited exactly as in step 7 of InitializeEverything, otherwise the sizes differ and
  // the prepared objects are thrown away. At the limit the canvas takes 16384 x 16384 x 4 =
  // 1,073,741,824 bytes, which still fits an int.
  const int w = std::min(source->width(), kMaxSide), h = std::min(source->height(), kMaxSide);
  const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
  prepared_.pixels = PixelBuffer(bytes);
  prepared_.clear = PixelBuffer(bytes);
  prepared_.texture = engine::Texture::create(w, h, filterMode);
}

// Hands over the prepared buffer if its size is exactly `bytes`, otherwise a new zeroed one. The
// slot ends up empty either way, so a second initialization gets a buffer of its own.
PixelBuffer VelmorMasking::preparedOr(PixelBuffer& made, std::size_t bytes) {
  PixelBuffer taken = std::move(made);
  // The defaulted move empties the pointer but leaves the old size_ behind. Assigning a fresh
  // object makes the slot report empty again.
  made = PixelBuffer();
  if (taken.size() == bytes) return taken;
  return PixelBuffer(bytes);
}

// Gives out the prepared texture once, provided that size and filter mode still match. filterMode
// is compared because the field may have changed since prepareBuffers ran.
engine::AssetRef<engine::Texture> VelmorMasking::preparedTexture(int w, int h) {
  engine::AssetRef<engine::Texture> taken = std::move(prepared_.texture);
  prepared_.texture = nullptr;
  if (taken && taken->width() == w && taken->height() == h && taken->filterMode == filterMode) return taken;
  return engine::Texture::create(w, h, filterMode);
}

// The camera and renderer are looked up first because StartupValidation reads both. A missing
// EventSystem is logged but does not stop the set-up: the paint methods test eventSystem before
// they use it.
void VelmorMasking::onCreate() {
  cam = engine::Camera::main(world());
  myRenderer = getComponent<engine::MeshRenderer>();
  engine::Object* es = world().find("EventSystem");
  if (!es)
    Log::error("GameObject EventSystem is missing from scene, will have problems with the UI", &object());
  else
    eventSystem = es->getComponent<engine::EventSystem>();
  // Validation comes first because it may rewrite the override size and resolutionScaler, which
  // InitializeEverything reads.
  StartupValidation();
  InitializeEverything();
}

// Logs set-up problems and carries on; the only fields it changes are the ones in the
// overrideResolution branch.
void VelmorMasking::StartupValidation() {
  if (!cam) Log::error("MainCamera not founded, you must have 1 camera active & tagged as MainCamera", &object());
  engine::MeshRenderer* r = myRenderer.get();
  if (!r || !r->material || !r->material->hasProperty(targetTexture))
    Log::error("Fatal error: Current shader doesn't have a property: '" + targetTexture + "'", &object());
  if (getAreaSize && (!useThreshold || !useMaskLayerOnly))
    Log::warning("getAreaSize is enabled, but both useThreshold or useMaskLayerOnly are not enabled, getAreaSize might not work",
                 &object());
  if (paintLayerMask == 0)
    Log::warning("paintLayerMask is set to 'nothing', assign same layer where the drawing canvas is", &object());
  if (overrideResolution) {
    // This range is wider than the one in InitializeEverything, which clamps again to 4..4096: -5
    // becomes 1 here and 4 there, while 5000 passes here and ends as 4096.
    if (overrideWidth < 0 || overrideWidth > 8192) {
      Log::warning("Invalid overrideWidth:" + std::to_string(overrideWidth), &object());
      overrideWidth = 1;
    }
    if (overrideHeight < 0 || overrideHeight > 8192) {
      Log::warning("Invalid overrideHeight:" + std::to_string(overrideHeight), &object());
      overrideHeight = 1;
    }
    // An override size is not scaled, so the scaler must be 1 for GetCanvasAsTexture and the
    // preview sizes, which divide by it.
    if (resolutionScaler != 1.0f) {
      Log::warning("Cannot use resolutionScaler with OverrideResolution, setting resolutionScaler to default (1)");
      resolutionScaler = 1;
    }
  }
}

// Runs at creation and again from SetCanvasImage, and each run starts an empty canvas. The order
// of the steps matters: the size comes before the buffers, the buffers before the lock mask, the
// width before the grid and the custom brush, and the clears last because they write through
// canvas().
void VelmorMasking::InitializeEverything() {
  // 1. Line preview.
  if (engine::LineRenderer* lr = getComponent<engine::LineRenderer>()) {
    lineRenderer = lr;
    // The preview uses points 0 and 1, so both have to exist before they are set.
    if (lr->positionCount() < 2) lr->setPositionCount(2);
    lr->setPosition(0, kParked);
    lr->setPosition(1, kParked);
    if (engine::Object* templ = previewLineCircle.get()) {
      // The two end markers are created on the first run and reused afterwards, so initializing
      // again does not pile up copies in the world.
      if (!previewLineCircleStart) previewLineCircleStart = &world().instantiate(*templ, kParked);
      if (!previewLineCircleEnd) previewLineCircleEnd = &world().instantiate(*templ, kParked);
      previewLineCircleStart->transform().setPosition(kParked);
      previewLineCircleEnd->transform().setPosition(kParked);
    }
    UpdateLineModePreviewObjects();
  }

  // 2. Brush values (the stroke spacing stays as it is).
  brushSizeX1 = static_cast<int>(2LL * brushSize);
  // Multiplied in 64 bits because brushSize comes straight from the configuration here, without
  // SetBrushSize's limit: 50000 squared is 2,500,000,000, more than an int holds.
  brushSizeXbrushSize = static_cast<int>(static_cast<long long>(brushSize) * brushSize);
  brushSizeX4 = static_cast<int>(4LL * brushSize * brushSize);
  UpdateLineModePreviewObjects();

  // 3. The size adjustment follows the screen height; it is scaled again at every call.
  const engine::Vec2i screen = screenSize();
  canvasSizeAdjust = canvasSizeAdjust * (scaleAdjust * (static_cast<float>(screen.y) * (1.0f / BASE_HEIGHT)));

  // 4. Per-finger positions.
  pixelUVs.assign(kFingers, Vec2{});
  // Both lists start at (0, 0) for each finger, so positions from an earlier canvas size do not
  // leak into the next stroke.
  pixelUVOlds.assign(kFingers, Vec2{});

  // 5. Checks that only log.
  if (connectBrushStokes && !warnedStrokes_) {
    // Remembered so that a repeated initialization does not log the same warning again.
    warnedStrokes_ = true;
    Log::warning("Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh borders wrapping");
  }
  if (!getComponent<engine::MeshCollider>()) Log::error("MeshCollider is missing, won't be able to raycast to canvas object");
  engine::MeshFilter* mf = getComponent<engine::MeshFilter>();
  if (!mf || !mf->mesh) Log::warning("Mesh or MeshFilter is missing, won't be able to see the canvas object");

  // 6. Size from the configuration.
  if (overrideResolution) {
    if (overrideHeight < 0 || overrideHeight > 4096 || overrideWidth < 0 || overrideWidth > 4096)
      Log::error("overrideWidth or overrideWidth is invalid - clamping to 4 or 4096");
    // The clamp applies whether or not the error above was logged: a width of 0 passes that test
    // silently and still becomes 4.
    texWidth = std::clamp(overrideWidth, 4, 4096);
    texHeight = std::clamp(overrideHeight, 4, 4096);
  } else {
    // With no adjustment, a scaler of 0.5 and a 1280 x 720 screen give a 640 x 360 canvas.
    // truncToInt turns NaN or a huge float into a defined int, which the clamp below can then
    // limit.
    texWidth = truncToInt(canvasSizeAdjust.x + resolutionScaler * static_cast<float>(screen.x));
    texHeight = truncToInt(canvasSizeAdjust.y + resolutionScaler * static_cast<float>(screen.y));
    // A negative or huge size cannot be a buffer.
    texWidth = std::clamp(texWidth, 1, kMaxSide);
    texHeight = std::clamp(texHeight, 1, kMaxSide);
  }

  // 7. Texture and buffers.
  engine::Material* material = myRenderer ? myRenderer->material.get() : nullptr;
  // Read before anything is put into the property: a texture found here that is not our own canvas
  // becomes the clearing image and decides the canvas size.
  engine::AssetRef<engine::Texture> source = material ? material->getTexture(targetTexture) : nullptr;
  // On a second initialization the property holds our own old canvas texture. That is not a
  // clearing image: the one read before (if any) stays the clearing image.
  if (source && source == drawingTexture) source = nullptr;
  // True on a repeated run with no new image. The stored clearing image is then reused, since the
  // property no longer holds the original.
  const bool keepClearImage = usingClearingImage && !source && !clearPixels.empty();
  // Once usingClearingImage is set, later runs take this branch too, even without a source
  // texture.
  if (source || usingClearingImage) {
    usingClearingImage = true;
    if (overrideResolution)
      Log::warning("overrideResolution is not used, when canvas texture is assiged to material, we need to use the texture size");
    if (keepClearImage) {
      // The stored image has the size of the old canvas, not the size just computed from the
      // screen, which may have changed. The old texture must be asked before it is released below.
      texWidth = drawingTexture ? drawingTexture->width() : texWidth;
      texHeight = drawingTexture ? drawingTexture->height() : texHeight;
    } else if (source) {
      texWidth = std::min(source->width(), kMaxSide);
      texHeight = std::min(source->height(), kMaxSide);
    }
    pixels = preparedOr(prepared_.pixels, static_cast<std::size_t>(texWidth) * texHeight * 4);
    drawingTexture.reset();
    drawingTexture = preparedTexture(texWidth, texHeight);
    if (keepClearImage) {
      // A clearing image of another size cannot be indexed with canvas offsets, so it is replaced
      // by a zeroed one that fits.
      if (clearPixels.size() != pixels.size()) clearPixels = PixelBuffer(pixels.size());
      drawingTexture->upload(clearPixels.data());
    } else {
      // Has to run before the property is overwritten below, because it fetches the source image
      // from that property.
      ReadClearingImage();
    }
    // From here on the material shows the canvas, and the property no longer leads to the source
    // image.
    if (material) material->setTexture(targetTexture, drawingTexture);
  } else {
    drawingTexture.reset();
    // No prepared objects are taken here: prepareBuffers makes some only when the material has a
    // source texture.
    drawingTexture = engine::Texture::create(texWidth, texHeight, filterMode);
    if (material) material->setTexture(targetTexture, drawingTexture);
    pixels = PixelBuffer(static_cast<std::size_t>(texWidth) * texHeight * 4);
  }
  // A zeroed buffer: every pixel transparent, all of it to be sent.
  tally_ = CanvasTally{};
  // The count must agree with the buffer at this point, because later stamps only add their own
  // change to it.
  tally_.transparent = static_cast<long long>(texWidth) * texHeight;
  tally_.dirty.addAll(texWidth, texHeight);

  // 8. Sampling.
  drawingTexture->setFilterMode(filterMode);
  // Clamping keeps filtering at one border from blending in pixels of the opposite border.
  drawingTexture->setWrapMode(engine::WrapMode::Clamp);

  // 9. Lock mask.
  if (useLockArea) lockMaskPixels = PixelBuffer(pixels.size());

  // 10. Grid (no grid for a resolution of 0).
  gridSize = gridResolution != 0 ? texWidth / gridResolution : 0;

  // 11.-13.
  if (drawMode == DrawMode::CustomBrush) ReadCurrentCustomBrush();
  // Replaces the zeroed pixels with the clearing image or clearColor and uploads them.
  ClearImage(false);
  // Must follow the clear, which writes alpha too and would undo it. The colours from the clear
  // stay under the zero alpha, so a stamp that restores alpha makes them visible.
  if (isInitialAlphaZero) ClearImageWithAlphaZero();
}

// Fills clearPixels by way of drawingTexture: the source goes into the canvas texture and is
// copied back from there, so the stored image has the canvas's size even when the source's
// differs.
void VelmorMasking::ReadClearingImage() {
  clearPixels = preparedOr(prepared_.clear, static_cast<std::size_t>(texWidth) * texHeight * 4);
  engine::Material* material = myRenderer ? myRenderer->material.get() : nullptr;
  engine::AssetRef<engine::Texture> source = material ? material->getTexture(targetTexture) : nullptr;
  // clearPixels is already allocated at this point and keeps its contents.
  if (!drawingTexture) return;
  if (source && source != drawingTexture) {
    if (source->width() == drawingTexture->width() && source->height() == drawingTexture->height()) {
      drawingTexture->upload(source->pixels());
    } else {
      // A texture put into the property without a new initialization: fit it to the canvas.
      PixelBuffer fitted(drawingTexture->byteSize());
      // A source with a side above kMaxSide also comes this way, because the canvas was limited
      // and is smaller than the source.
      sampleNearest(source->pixels(), source->width(), source->height(), fitted.data(), drawingTexture->width(),
                    drawingTexture->height());
      drawingTexture->upload(fitted.data());
    }
  }
  // If the property is empty or holds the canvas itself, nothing was uploaded above and this
  // stores what the texture currently contains. The smaller of the two sizes bounds the copy.
  std::memcpy(clearPixels.data(), drawingTexture->pixels(), std::min(clearPixels.size(), drawingTexture->byteSize()));
}

// Copies the selected brush into customBrushBytes, and stamps read that copy. A change of
// selectedBrush or of the canvas size therefore takes effect only after another call.
void VelmorMasking::ReadCurrentCustomBrush() {
  // Rejects an index outside the list as well as an empty entry inside it.
  const bool valid = selectedBrush >= 0 && selectedBrush < static_cast<int>(customBrushes.size()) &&
                     customBrushes[static_cast<std::size_t>(selectedBrush)];
  if (!valid) {
    Log::warning("selectedBrush " + std::to_string(selectedBrush) + " is not one of the " +
                     std::to_string(customBrushes.size()) + " customBrushes, custom brush stamps will not paint",
                 &object());
    customBrushBytes.reset();
    // Zero sizes make DrawCustomBrush skip its stamp.
    customBrushWidth = customBrushHeight = customBrushWidthHalf = 0;
  } else {
    const engine::Texture& brush = *customBrushes[static_cast<std::size_t>(selectedBrush)];
    customBrushWidth = brush.width();
    customBrushHeight = brush.height();
    customBrushBytes = PixelBuffer(brush.byteSize());
    std::memcpy(customBrushBytes.data(), brush.pixels(), brush.byteSize());
    // Rounded down, so a 33-pixel brush has a half width of 16.
    customBrushWidthHalf = static_cast<int>(customBrushWidth * 0.5f);
  }
  // Left edge of a brush pushed against the right border: a 64-pixel brush on a 1024-pixel canvas
  // starts at 960.
  texWidthMinusCustomBrushWidth = texWidth - customBrushWidth;
  texHeightMinusCustomBrushHeight = texHeight - customBrushHeight;
}

// ============================================================================================
// Clear and export
// ============================================================================================

void VelmorMasking::ClearImage() { ClearImage(false); }

// The argument is ignored; both overloads do the same.
void VelmorMasking::ClearImage(bool /*updateUndoBuffer*/) {
  if (usingClearingImage) {
    ClearImageWithImage();
    return;
  }
  canvas().fill(clearColor);
  // fill marks the whole canvas as changed, so this sends all of it.
  UpdateTexture();
}

void VelmorMasking::ClearImageWithImage() {
  canvas().copyFromClear();
  uploadWhole();
}

// Hides the image without losing it: only alpha bytes change, and painting with alpha 255 brings
// back the alpha of the clearing image or of clearColor.
void VelmorMasking::ClearImageWithAlphaZero() {
  canvas().zeroAlpha();
  uploadWhole();
}

// Makes the new texture the clearing image and starts over: the canvas takes its size, and what
// was painted is lost.
void VelmorMasking::SetCanvasImage(engine::AssetRef<engine::Texture> newTexture) {
  if (myRenderer && myRenderer->material) myRenderer->material->setTexture(targetTexture, std::move(newTexture));
  InitializeEverything();
}

engine::AssetRef<engine::Texture> VelmorMasking::GetCanvasAsTexture() {
  // Undoes the resolution scaling: a 640-pixel canvas at scaler 0.5 exports 1280 pixels. A scaler
  // of 0 gives infinity, which truncToInt and the clamp turn into 16384.
  const int w = std::clamp(truncToInt(static_cast<float>(texWidth) / resolutionScaler), 1, kMaxSide);
  const int h = std::clamp(truncToInt(static_cast<float>(texHeight) / resolutionScaler), 1, kMaxSide);
  auto tex = engine::Texture::create(w, h);
  if (pixels.empty()) return tex;
  if (w == texWidth && h == texHeight) {
    tex->upload(pixels.data());
  } else {
    // Scaled: sample the canvas so that the texture is filled whatever its size.
    PixelBuffer scaled(static_cast<std::size_t>(w) * h * 4);
    sampleNearest(pixels.data(), texWidth, texHeight, scaled.data(), w, h);
    tex->upload(scaled.data());
  }
  return tex;
}

// Renders the world and cuts out the screen rectangle that encloses the canvas mesh. Gives null
// without a camera or a mesh of at least four vertices.
engine::AssetRef<engine::Texture> VelmorMasking::GetScreenshot() {
  engine::MeshFilter* mf = getComponent<engine::MeshFilter>();
  if (!cam || !mf || !mf->mesh || mf->mesh->vertices.size() < 4) return nullptr;
  auto& renderer = world().service<engine::Renderer>();
  renderer.renderWorld();
  // The screen rectangle around the mesh's four corners, whatever order they come in (the
  // engine's quads go bottom-left, bottom-right, top-right, top-left, so no fixed pair of
  // corners spans both sides).
  const auto& v = mf->mesh->vertices;
  // Starting from the opposite extremes lets the first corner replace all four values.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (size_t k = 0; k < 4; ++k) {
    const Vec3 p = cam->worldToScreenPoint(transform().transformPoint(v[k]));
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  const int x0 = truncToInt(std::round(minX)), y0 = truncToInt(std::round(minY));
  // Both edges are rounded before subtracting, so the size matches the rounded corners: 10.6 to
  // 20.4 becomes 11 to 20, a width of 9.
  const int w = truncToInt(std::round(maxX)) - x0, h = truncToInt(std::round(maxY)) - y0;
  auto tex = engine::Texture::create(w, h);
  // Reads with the size the texture really has, and uploads only if the read succeeded with
  // exactly the expected number of bytes. Otherwise the texture is returned without the shot.
  if (renderer.readPixels({x0, y0, tex->width(), tex->height()}, shotRows_) && shotRows_.size() == tex->byteSize())
    tex->upload(shotRows_.data());
  return tex;
}

// ============================================================================================
// Brush and mode setters, line preview
// ============================================================================================

void VelmorMasking::SetBrushSize(int newSize) {
  // The limit of 999 keeps the products below within int: 4 x 999 x 999 = 3,992,004. The footprint
  // is not rebuilt here; DrawCircle and EraseWithImage do that when they see another radius.
  brushSize = std::clamp(newSize, 1, 999);
  brushSizeX1 = 2 * brushSize;
  brushSizeXbrushSize = brushSize * brushSize;
  brushSizeX4 = 4 * brushSize * brushSize;
  // The spacing that walkStroke receives. A size of 20 gives 5, a stamp on every sixth position;
  // sizes below 4 give 0, a stamp on every position.
  brushSizeDiv4 = brushSize / 4;
  UpdateLineModePreviewObjects();
}

// Circle and custom stamps use only the alpha of this colour; the other channels show in the line
// preview and in DrawPoint.
void VelmorMasking::SetPaintColor(Color32 newColor) {
  paintColor = newColor;
  UpdateLineModePreviewObjects();
}

// Kept for the scenes' sliders; the strength custom stamps use is brushAlphaStrength.
void VelmorMasking::SetBrushAlphaStrength(float val) { brushAlphaStrengthVal = val; }

void VelmorMasking::SetDrawModeLine() { drawMode = DrawMode::ShapeLines; }
void VelmorMasking::SetDrawModeBrush() { drawMode = DrawMode::Default; }
void VelmorMasking::SetDrawModeFill() { drawMode = DrawMode::FloodFill; }
void VelmorMasking::SetDrawModeShapes() { drawMode = DrawMode::CustomBrush; }
void VelmorMasking::SetDrawModePattern() { drawMode = DrawMode::Pattern; }
void VelmorMasking::SetDrawModeEraser() { drawMode = DrawMode::Eraser; }

// Brings the preview in line with the brush. Dividing by resolutionScaler turns canvas pixels back
// to the unscaled size: a brush of 10 at scaler 0.5 gives a line width of 40 and a circle scale of
// 16. Missing preview parts are skipped, so it may be called before they exist.
void VelmorMasking::UpdateLineModePreviewObjects() {
  const engine::Color tint = paintColor.toColor();
  if (engine::LineRenderer* lr = lineRenderer.get()) {
    lr->startColor = lr->endColor = tint;
    lr->startWidth = lr->endWidth = static_cast<float>(brushSize) * 2.0f / resolutionScaler;
  }
  const float scale = static_cast<float>(brushSize) * 0.8f / resolutionScaler;
  for (engine::Object* o : {previewLineCircleEnd.get(), previewLineCircleStart.get()}) {
    if (!o) continue;
    if (auto* sr = o->getComponent<engine::SpriteRenderer>()) sr->color = tint;
    o->transform().setLocalScale(Vec3{1, 1, 1} * scale);
  }
}

// ============================================================================================
// Stamps and coverage
// ============================================================================================

CanvasPixels VelmorMasking::canvas() {
  // The kernels read the clearing image at the same offsets as the canvas, so an image of another
  // size must not be passed; they then use clearColor instead.
  const bool haveClear = usingClearingImage && clearPixels.size() == pixels.size() && !clearPixels.empty();
  // The view holds raw pointers into the current buffers. Build it for each operation and do not
  // keep it across InitializeEverything, which replaces them. tally_ is passed by reference, so
  // the counts outlive the view.
  return CanvasPixels(pixels.data(), haveClear ? clearPixels.data() : nullptr, clearColor, texWidth, texHeight, tally_);
}

// Writes paintColor's alpha over the round brush, where 255 means restoring the alpha of the
// clearing image. It does not set textureNeedsUpdate: the caller has to do that or call
// UpdateTexture.
void VelmorMasking::DrawCircle(int x, int y) {
  if (footprint_.radius() != brushSize) footprint_.reset(brushSize);
  if (!pixels.empty()) canvas().stampCircle(x, y, footprint_, paintColor.a);
  CheckAlphaPrecentage();
}

// Places the brush around (px, py), then shifts it back inside when it would cross a border: at px
// 1010 on a 1024-pixel canvas, a 64-pixel brush would start at 978 and end past the border, so it
// starts at 960.
void VelmorMasking::DrawCustomBrush(int px, int py) {
  int startX = px - customBrushWidthHalf;
  int startY = py - customBrushWidthHalf;
  if (startX < 0)
    startX = 0;
  else if (startX + customBrushWidth >= texWidth)
    startX = texWidthMinusCustomBrushWidth;
  if (startY < 1)
    startY = 1;
  else if (startY + customBrushHeight >= texHeight)
    startY = texHeightMinusCustomBrushHeight;
  // The size check keeps the kernel from reading past the brush copy.
  const bool brushRead = customBrushWidth > 0 && customBrushHeight > 0 &&
                         customBrushBytes.size() >= static_cast<std::size_t>(customBrushWidth) * customBrushHeight * 4;
  // A lock mask that was never allocated locks everything.
  const bool lockOk = !useLockArea || lockMaskPixels.size() == pixels.size();
  if (brushRead && lockOk && !pixels.empty())
    canvas().stampCustomBrush(startX, startY, customBrushBytes.data(), customBrushWidth, customBrushHeight,
                              brushAlphaStrength, paintColor.a, useLockArea ? lockMaskPixels.data() : nullptr,
                              brushAlphaLerpVal);
  // Counted even when the stamp was skipped, so the coverage event keeps its rhythm.
  CheckAlphaPrecentage();
}

// Unlike DrawCircle it restores colour as well as alpha. It updates the transparent count but does
// not advance the countdown to the coverage event.
void VelmorMasking::EraseWithImage(int x, int y) {
  if (footprint_.radius() != brushSize) footprint_.reset(brushSize);
  if (!pixels.empty()) canvas().eraseCircle(x, y, footprint_);
}

void VelmorMasking::DrawPatternCircle(int, int) {}

void VelmorMasking::DrawPoint(int x, int y) {
  // Without the column test, x = texWidth would land on the first pixel of the next row, which is
  // still inside the buffer and so would not be caught later.
  if (x < 0 || x >= texWidth || y < 0 || y >= texHeight) return;
  // Byte offset of the pixel: (3, 2) on a canvas 100 wide gives (3 + 200) x 4 = 812.
  canvas().drawPoint((static_cast<long long>(x) + static_cast<long long>(y) * texWidth) * 4, paintColor);
}

// The argument is passed on as a byte offset, so 4 addresses the second pixel. Offsets that do not
// leave room for four bytes are ignored by CanvasPixels.
void VelmorMasking::DrawPoint(int pixel) { canvas().drawPoint(pixel, paintColor); }

// Blends from value1 to value2, cut to a whole number: 200 toward 100 by 0.25 gives 175. Amounts
// outside 0..1 overshoot and are held to 0..255, and NaN gives 0.
std::uint8_t VelmorMasking::ByteLerp(std::uint8_t value1, std::uint8_t value2, float amount) const {
  const float v = static_cast<float>(value1) + static_cast<float>(value2 - value1) * amount;
  return !(v >= 0.0f) ? 0 : v >= 255.0f ? 255 : static_cast<std::uint8_t>(static_cast<int>(v));
}

// Alpha takes no part in the comparison.
bool VelmorMasking::IsSameColor(Color32 a, std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  return a.r == r && a.g == g && a.b == b;
}

int VelmorMasking::SnapToGrid(int val) const {
  // Guards the remainder below against division by zero.
  if (gridSize == 0) return val;
  // Drops the remainder, which moves the value toward zero: with cells of 10, 47 becomes 40 and -7
  // becomes 0.
  return static_cast<int>(val - static_cast<long long>(val) % gridSize);
}

// Raises the coverage event on every 30th stamp once the first countdown has run out. The value
// runs from -100 with no transparent pixel, through 0 at half, to 100 when all are transparent.
void VelmorMasking::CheckAlphaPrecentage() {
  // Counts stamps, not frames, so one long connected stroke can raise the event several times in a
  // frame.
  if (--checkAlphaValue != 0) return;
  checkAlphaValue = 30;
  // The exact transparent count gives the same value as a scan of every alpha byte.
  const float value = CanvasPixels::alphaPercentage(tally_.transparent, static_cast<long long>(texWidth) * texHeight);
  if (!OnPrecentageAlphaChange.empty()) OnPrecentageAlphaChange.raise(value);
}

// ============================================================================================
// Pointer painting and strokes
// ============================================================================================

engine::Input& VelmorMasking::input() const { return world().service<engine::Input>(); }

engine::Vec2i VelmorMasking::screenSize() const {
  if (engine::Platform* p = world().platform()) return p->screenSize();
  return {1280, 720};
}

// Stores its result in the shared member hit, which paintPosition reads. Each cast replaces the
// previous one, so take the position right after a successful cast.
bool VelmorMasking::castPointerRay(Vec2 screenPoint) {
  if (!cam) return false;
  return engine::raycast(world(), cam->screenPointToRay(screenPoint), hit, std::numeric_limits<float>::infinity(),
                         paintLayerMask);
}

// Scales the 0..1 texture coordinate to pixels: 0.5 on a 1024-pixel canvas is 512. A coordinate of
// exactly 1 gives 1024, one past the last column, and is left to the stamps to clip or shift.
Vec2 VelmorMasking::paintPosition() const {
  return {hit.textureCoord.x * static_cast<float>(texWidth), hit.textureCoord.y * static_cast<float>(texHeight)};
}

void VelmorMasking::stampAt(int x, int y) {
  // Line mode only moves the preview here; its pixels are drawn on release. Modes without a case
  // place nothing.
  switch (drawMode) {
    case DrawMode::ShapeLines:
      if (snapLinesToGrid)
        DrawShapeLinePreview(SnapToGrid(x), SnapToGrid(y));
      else
        DrawShapeLinePreview(x, y);
      break;
    case DrawMode::CustomBrush: DrawCustomBrush(x, y); break;
    case DrawMode::Default: DrawCircle(x, y); break;
    default: break;
  }
}

void VelmorMasking::onFrame() {
  // Also holds back the upload: changes already made wait in the dirty rectangle until painting is
  // allowed again.
  if (stopTouch) return;
  if (enableTouch)
    TouchPaint();
  else
    MousePaint();
  const float now = time().time();
  // Unless realTimeTexUpdate is on, uploads keep at least textureUpdateSpeed apart. Stamps made in
  // between gather in one rectangle.
  if (textureNeedsUpdate && (realTimeTexUpdate || now > nextTextureUpdate)) {
    nextTextureUpdate = now + textureUpdateSpeed;
    UpdateTexture();
  }
}

void VelmorMasking::MousePaint() {
  engine::Input& in = input();
  if (eventSystem && (eventSystem->isPointerOverUi() || eventSystem->selectedUiObject())) return;
  Vec2 pointer = in.mousePosition();
  if (isFollowObject) {
    // Nothing to follow: nothing to paint.
    if (!objectToFollow || !cam) return;
    pointer = cam->worldToScreenPoint(objectToFollow->transform().position()).xy();
  }
  const bool pressed = in.mouseButtonDown();
  // With a lock area, a press that misses the canvas is dropped before it can change any stroke
  // state.
  if (pressed && useLockArea && !castPointerRay(pointer)) return;
  if (in.mouseButton()) {
    if (!castPointerRay(pointer)) {
      wentOutside = true;
      return;
    }
    // The old position must be saved before the new one replaces it, since the two are the ends of
    // the connecting line.
    pixelUVOld = pixelUV;
    pixelUV = paintPosition();
    if (wentOutside) {
      // Back on the canvas after leaving it, the stroke starts afresh; otherwise a line would join
      // the exit point to the entry point.
      pixelUVOld = pixelUV;
      wentOutside = false;
    }
    stampAt(truncToInt(pixelUV.x), truncToInt(pixelUV.y));
    textureNeedsUpdate = true;
  }
  if (pressed) {
    if (!castPointerRay(pointer)) return;
    // A new press begins with equal ends, so it is not joined to the end of the last stroke.
    pixelUVOld = pixelUV;
  }
  // textureNeedsUpdate stands for paint not uploaded yet and may stay set from an earlier frame.
  // Repeating this is cheap, as the ends are then equal and the walk has a single position.
  if (connectBrushStokes && textureNeedsUpdate) {
    if (drawMode == DrawMode::Default)
      DrawLine(pixelUVOld, pixelUV);
    else if (drawMode == DrawMode::CustomBrush)
      DrawLineWithBrush(pixelUVOld, pixelUV);
    pixelUVOld = pixelUV;
    textureNeedsUpdate = true;
  }
  if (in.mouseButtonUp() && drawMode == DrawMode::ShapeLines) {
    // Lets the next press record a new starting point.
    haveStartedLine = false;
    parkPreview();
    const Vec2 first{static_cast<float>(firstClickX), static_cast<float>(firstClickY)};
    // Lengthens the line by a quarter of the brush size at both ends. With size 20, a level line
    // from x 100 to 200 is drawn from 95 to 205 when snapping is off.
    const Vec2 d = (pixelUV - first).normalized() * (static_cast<float>(brushSize) * 0.25f);
    const int ex = truncToInt(d.x), ey = truncToInt(d.y);
    int endX = truncToInt(pixelUV.x) + ex, endY = truncToInt(pixelUV.y) + ey;
    if (snapLinesToGrid) endX = SnapToGrid(endX), endY = SnapToGrid(endY);
    DrawLine(firstClickX - ex, firstClickY - ey, endX, endY);
    textureNeedsUpdate = true;
  }
}

void VelmorMasking::TouchPaint() {
  engine::Input& in = input();
  if (eventSystem) {
    // One finger over the UI stops painting for all fingers in this frame.
    for (const engine::Touch& t : in.touches())
      if (eventSystem->isPointerOverUi(t.fingerId)) return;
    if (eventSystem->selectedUiObject()) return;
  }
  const int count = in.touchCount();
  for (int index = 0; index < count; ++index) {
    const engine::Touch& t = in.touch(index);
    // Only finger ids 0..19 have a place in the per-finger positions.
    if (t.fingerId < 0 || t.fingerId >= kFingers) continue;
    i = index;
    // Kept because the touch list is empty when the last finger lifts, and the end of a line is
    // then looked up through this copy.
    touch = t;
    const auto f = static_cast<std::size_t>(t.fingerId);
    const bool began = t.phase == engine::TouchPhase::Began;
    if (began) {
      wasTouching = true;
      if (useLockArea) {
        if (!castPointerRay(t.position)) {
          wentOutside = true;
          // Leaves the whole method, so the remaining fingers are not handled in this frame
          // either.
          return;
        }
        pixelUVs[f] = paintPosition();
        if (wentOutside) {
          pixelUVOlds[f] = pixelUVs[f];
          wentOutside = false;
        }
      }
    }
    if (began || t.phase == engine::TouchPhase::Moved) {
      if (castPointerRay(t.position)) {
        pixelUVOlds[f] = pixelUVs[f];
        pixelUVs[f] = paintPosition();
        stampAt(truncToInt(pixelUVs[f].x), truncToInt(pixelUVs[f].y));
        textureNeedsUpdate = true;
      }
    }
    // As with a mouse press, a fresh touch has equal ends and is not joined to where this finger
    // last painted.
    if (began) pixelUVOlds[f] = pixelUVs[f];
    // The flag is shared by all fingers, so one that has not moved may get here after another has
    // painted; its ends are equal, which keeps the walk to one position.
    if (connectBrushStokes && textureNeedsUpdate) {
      if (drawMode == DrawMode::Default)
        DrawLine(pixelUVOlds[f], pixelUVs[f]);
      else if (drawMode == DrawMode::CustomBrush)
        DrawLineWithBrush(pixelUVOlds[f], pixelUVs[f]);
      pixelUVOlds[f] = pixelUVs[f];
      textureNeedsUpdate = true;
    }
  }
  // wasTouching makes this run once, in the first frame without touches after a stroke.
  if (wasTouching && count == 0) {
    wasTouching = false;
    if (drawMode == DrawMode::ShapeLines) {
      parkPreview();
      haveStartedLine = false;
      // The index is in range because touch is stored only after its finger id has passed the
      // check in the loop.
      const Vec2 end = pixelUVs[static_cast<std::size_t>(touch.fingerId)];
      int endX = truncToInt(end.x), endY = truncToInt(end.y);
      if (snapLinesToGrid) endX = SnapToGrid(endX), endY = SnapToGrid(endY);
      // Draws between the recorded points as they are, without the lengthening that MousePaint
      // adds.
      DrawLine(firstClickX, firstClickY, endX, endY);
      textureNeedsUpdate = true;
    }
  }
}

// From (10, 10) to (16, 10) with a spacing of 2, the walk visits seven positions and stamps the
// third and sixth, x 12 and 15. The starting point itself is stamped only when the spacing is 0,
// which is why the paint methods also stamp directly.
void VelmorMasking::DrawLine(int startX, int startY, int endX, int endY) {
  walkStroke(startX, startY, endX, endY, brushSizeDiv4, [this](int x, int y) { DrawCircle(x, y); });
}

void VelmorMasking::DrawLine(Vec2 start, Vec2 end) {
  DrawLine(truncToInt(start.x), truncToInt(start.y), truncToInt(end.x), truncToInt(end.y));
}

void VelmorMasking::DrawLineWithBrush(Vec2 start, Vec2 end) {
  walkStroke(truncToInt(start.x), truncToInt(start.y), truncToInt(end.x), truncToInt(end.y), brushSizeDiv4,
             [this](int x, int y) { DrawCustomBrush(x, y); });
}

// The pattern brush places no stamp anywhere along the walk.
void VelmorMasking::DrawLineWithPattern(Vec2, Vec2) {}

void VelmorMasking::EraseWithImageLine(Vec2 start, Vec2 end) {
  walkStroke(truncToInt(start.x), truncToInt(start.y), truncToInt(end.x), truncToInt(end.y), brushSizeDiv4,
             [this](int x, int y) { EraseWithImage(x, y); });
}

// The first call after haveStartedLine is cleared fixes the start, in canvas pixels, for the line
// drawn on release. Later calls move only the end of the preview.
void VelmorMasking::DrawShapeLinePreview(int x, int y) {
  const Vec3 p = PixelToWorld(x, y);
  if (!haveStartedLine) {
    haveStartedLine = true;
    firstClickX = x;
    firstClickY = y;
    if (lineRenderer) lineRenderer->setPosition(0, p);
    if (previewLineCircleStart) previewLineCircleStart->transform().setPosition(p);
  } else {
    if (lineRenderer) lineRenderer->setPosition(1, p);
    if (previewLineCircleEnd) previewLineCircleEnd->transform().setPosition(p);
  }
}

// Maps the canvas to offsets around its middle: on a canvas 1000 pixels and 10 units wide, x 250
// gives 10 x (0.25 - 0.5) = -2.5. The renderer's position is not added, so the preview fits a
// canvas centred on the world origin in the z = 0 plane.
Vec3 VelmorMasking::PixelToWorld(int x, int y) {
  const Vec3 size = myRenderer ? myRenderer->bounds().size() : Vec3{};
  return {size.x * (static_cast<float>(x) / static_cast<float>(texWidth) - 0.5f),
          size.y * (static_cast<float>(y) / static_cast<float>(texHeight) - 0.5f), 0};
}

void VelmorMasking::parkPreview() {
  if (lineRenderer) {
    lineRenderer->setPosition(0, kParked);
    lineRenderer->setPosition(1, kParked);
  }
  if (previewLineCircleStart) previewLineCircleStart->transform().setPosition(kParked);
  if (previewLineCircleEnd) previewLineCircleEnd->transform().setPosition(kParked);
}

// ============================================================================================
// Upload and destruction
// ============================================================================================

void VelmorMasking::UpdateTexture() {
  // Cleared before the early returns, so onFrame does not keep asking while there is nothing to
  // send.
  textureNeedsUpdate = false;
  if (!drawingTexture || pixels.empty()) return;
  const engine::RectI r = tally_.dirty.rect();
  // Emptied once the rectangle has been copied, so the next stamps start a new one.
  tally_.dirty.clear();
  if (r.empty()) return;  // the texture already holds every byte of the buffer
  if (r.w == texWidth && r.h == texHeight) {
    drawingTexture->upload(pixels.data());
    return;
  }
  // Only what changed, as a rectangle update (never a lock/unlock of the whole texture).
  const std::size_t at = (static_cast<std::size_t>(r.y) * static_cast<std::size_t>(texWidth) + static_cast<std::size_t>(r.x)) * 4;
  // The source pointer starts at the rectangle's lower-left pixel, and the stride is a full canvas
  // row because the rectangle's rows lie that far apart. For (10, 5) on a canvas 256 wide it
  // starts at (5 x 256 + 10) x 4 = 5160.
  drawingTexture->uploadRect(r, pixels.data() + at, texWidth * 4);
}

// Sends the whole buffer and empties the rectangle, so those pixels are not sent twice. If
// textureNeedsUpdate is still set, the next UpdateTexture finds nothing changed and returns.
void VelmorMasking::uploadWhole() {
  tally_.dirty.clear();
  if (drawingTexture && !pixels.empty()) drawingTexture->upload(pixels.data());
}

// Leaves the pixel buffer empty, which the circle, custom brush and erase stamps check before they
// write.
void VelmorMasking::onDestroy() {
  drawingTexture.reset();
  pixels.reset();
  maskPixels.reset();
  clearPixels.reset();
  lockMaskPixels.reset();
}
