// Triangle filling on the CPU, into a tightly packed RGBA8 picture, with the arithmetic of the
// software renderer the offscreen device has always drawn with: vertices snapped to half
// pixels, pixel centres tested against the three edges with a top-left fill rule, texture
// coordinates and vertex colours interpolated in integers and truncated (nearest texel, no
// filtering), the texel modulated by the colour and blended over the picture with divisions
// by 255. A picture drawn here matches that renderer's wherever its 32-bit sums did not
// overflow; here every sum is 64-bit, so a triangle of any size is drawn whole. Each row's run of
// pixels is blended by the span loops (SoftwareSpans, vector instructions where the processor
// has them); a triangle whose texture is not turned works its texel columns out once.
//
// Inputs are never trusted: vertices far off the picture, NaN, degenerate triangles and
// texel coordinates outside the texture never read or write outside the two pictures.
#pragma once

#include <cstdint>

#include "engine/render/RenderDevice.h"

namespace engine {

/// A picture in memory: four bytes a pixel, red first (or blue first when `bgra`; textures are
/// always red first), `pitch` bytes from one row to the next.
struct RasterImage {
  std::uint8_t* pixels = nullptr;
  int w = 0, h = 0;
  int pitch = 0;
  bool bgra = false;
};

/// Blends one triangle of `texture` (texture coordinates 0..1 address texel u * w, row v * h)
/// into `target`, whose row 0 is the top of the picture. Vertex positions are in target pixels.
void rasterTexturedTriangle(const RasterImage& target, const RasterImage& texture, const DeviceVertex& a,
                            const DeviceVertex& b, const DeviceVertex& c);

/// How a copied texel goes over the picture. The renderer's copy paths differ in rounding: one
/// divides by 255 (premultiplying the texel first, as triangles do), the others shift by 8
/// bits, one of them on two channels packed in one word.
enum class CopyBlend { Divide, Shift, Packed };

/// An axis-aligned copy of a texel rectangle onto a pixel rectangle, scaled to fit.
struct RasterCopy {
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  ///< texels, inside the texture
  int dstX = 0, dstY = 0, dstW = 0, dstH = 0;  ///< pixels, may reach outside the picture
  bool flipX = false, flipY = false;
  bool linear = false;  ///< bilinear scaling (in 1/128 steps), else nearest texel
  Color32 modulate{255, 255, 255, 255};
  CopyBlend blend = CopyBlend::Divide;
};

/// Copies and blends the rectangle into `target` (row 0 at the top), clipped to it.
void rasterCopy(const RasterImage& target, const RasterImage& texture, const RasterCopy& copy);

}  // namespace engine
