// The canvas's pixel kernels. Every write into a canvas buffer goes through here, so that the
// exact count of transparent pixels (the alpha percentage without a scan) and the rectangle
// changed since the last upload stay true. Buffers are RGBA, 4 bytes a pixel, row 0 at the bottom.
//
// The hot loops work on two pixels per 64-bit word (four per iteration): the compiler does not
// vectorise a byte-wise alpha loop on its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "game/canvas/CircleFootprint.h"
#include "game/canvas/DirtyRect.h"

/// What the kernels keep up to date beside the buffer.
struct CanvasTally {
  /// Pixels whose alpha byte is 0.
  long long transparent = 0;
  /// Changed since the last upload.
  DirtyRect dirty;
};

class CanvasPixels {
 public:
  /// A view of one canvas. `clearPixels` (same size) may be null: the canvas then restores
  /// `clearColor` wherever it would restore the clearing image.
  CanvasPixels(std::uint8_t* pixels, const std::uint8_t* clearPixels, engine::Color32 clearColor, int width,
               int height, CanvasTally& tally)
      : px_(pixels), clear_(clearPixels), clearColor_(clearColor), w_(width), h_(height), tally_(tally) {}

  int width() const { return w_; }
  int height() const { return h_; }
  long long pixelCount() const { return static_cast<long long>(w_) * h_; }

  // --- Whole canvas (each marks the whole canvas changed) -------------------------------------
  /// Counts the transparent pixels afresh (after a new buffer or a write from outside).
  void recount();
  /// Every byte of every pixel = `color`.
  void fill(engine::Color32 color);
  /// The canvas = the clearing image (or `clearColor` without one).
  void copyFromClear();
  /// Every alpha byte = 0; colours stay.
  void zeroAlpha();

  // --- Stamps ---------------------------------------------------------------------------------
  /// Writes the alpha byte of every footprint pixel inside the canvas: `paintAlpha`, or for 255
  /// the clearing image's alpha there. Colours stay.
  void stampCircle(int x, int y, const CircleFootprint& footprint, std::uint8_t paintAlpha);
  /// Copies all four bytes of the clearing image into every footprint pixel inside the canvas.
  void eraseCircle(int x, int y, const CircleFootprint& footprint);
  /// Moves the alpha of each canvas pixel under the brush toward the target (`paintAlpha`, or
  /// for 255 the clearing image's alpha) by strength x brush alpha x 0.01, truncated and kept in
  /// 0..255. The brush's lower-left pixel lands on (startX, startY); brush pixels outside the
  /// canvas, with brush alpha 0, or (with a lock mask) whose mask byte is not 1 are skipped.
  /// Returns the weight of the last pixel written in `lastWeight` (untouched if none was).
  void stampCustomBrush(int startX, int startY, const std::uint8_t* brush, int brushWidth, int brushHeight,
                        float strength, std::uint8_t paintAlpha, const std::uint8_t* lockMask, float& lastWeight);
  /// Writes the four bytes of `color` at a byte index; does nothing unless all four bytes lie
  /// in the buffer.
  void drawPoint(long long byteIndex, engine::Color32 color);

  // --- Coverage -------------------------------------------------------------------------------
  /// 100 x (transparent - other) / all pixels, the same float as the canvas scan gives.
  float alphaPercentage() const { return alphaPercentage(tally_.transparent, pixelCount()); }
  static float alphaPercentage(long long transparent, long long pixelCount);
  /// Pixels with alpha 0 among `count` pixels at `p` (a fast scan).
  static long long countTransparent(const std::uint8_t* p, long long count);

 private:
  std::uint8_t* px_;
  const std::uint8_t* clear_;
  engine::Color32 clearColor_;
  int w_, h_;
  CanvasTally& tally_;
};
