// Keeps textured triangles within what SDL's software triangle filler can interpolate.
//
// SDL 2.26's software renderer interpolates texture coordinates in 32-bit integers: the product
// of a triangle's edge function (about four times twice its area in pixels) and its texel
// coordinates overflows once twice the area times the largest texel coordinate passes about
// 5e8 (measured on this machine's SDL), and the filler then reads far outside the texture and
// crashes (or shows wrong texels). A 1920x1080 canvas covering a 1280x720 view is well past it.
//
// The software renderer's device fills textured triangles itself (engine/render/SoftwareRaster)
// and needs none of this, offscreen and in a window whose surface has four bytes a pixel; only a
// window surface of another format still goes through SDL's filler.
//
// fitToSoftwareRasterizer cuts such triangles along a fixed screen grid (cells sized to the
// texture) and drops what lies outside the view. Each cut is computed once and shared by both
// sides, so neighbouring pieces meet on bit-identical vertices (no cracks); texture coordinates
// and colours are interpolated linearly, as the rasteriser itself does, so the picture stays
// the same. Draw the pieces one triangle per SDL_RenderGeometry call: given several, SDL 2.26
// takes some neighbouring pairs of them for rectangles and fills the wrong area (measured: a
// 1920x1080 quad cut this way lost 812 pixels drawn in one call, none drawn piece by piece).
#pragma once

#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

/// Largest (twice the pixel area) x (largest texel coordinate) a triangle may have; a fifth of
/// the measured overflow point.
constexpr double kSoftwareTriangleBudget = 1.0e8;

/// True when the triangle (device pixels, uv in texture units) is within the budget for a
/// texture of texW x texH texels.
bool withinSoftwareBudget(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c, int texW, int texH);

/// Rewrites indexed triangles for a textured draw on a viewport of `viewport` pixels. Returns
/// false, leaving the outputs alone, when every triangle is already within the budget (draw the
/// input as it is). Otherwise fills outVertices/outIndices with the triangles to draw: those
/// within the budget unchanged, the others cut into grid cells inside the viewport. `indices`
/// may be null (then the vertices are taken three at a time). Out-of-range indices are skipped.
bool fitToSoftwareRasterizer(const DeviceVertex* vertices, int vertexCount, const int* indices, int indexCount,
                             Vec2i viewport, int texW, int texH, std::vector<DeviceVertex>& outVertices,
                             std::vector<int>& outIndices);

}  // namespace engine
