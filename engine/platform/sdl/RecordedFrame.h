// One frame's drawing as a window's device was given it (clear colour, geometry, textures), kept
// until present so that it can be set beside the frame on screen: an unchanged frame is left out
// altogether, and a frame that differs in a few places is redrawn only there.
//
// Where two frames differ: draws are matched in order. With the same number of draws each pair
// is compared; otherwise the common run at the start and at the end is matched and the draws
// between differ. A draw differs when its texture, vertices or indices do, or when its texture's
// pixels changed in between. Its bounding box (in both frames) is damaged: every pixel that a
// differing draw touches, before or after, lies inside. The boxes are merged into a few
// rectangles (overlapping ones and ones whose union costs little more than the two).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

struct RecordedFrame {
  Color32 clear{0, 0, 0, 255};
  Vec2i size;
  std::vector<DeviceVertex> vertices;
  std::vector<int> indices;
  struct Draw {
    std::uint32_t texture;
    int firstVertex, vertexCount, firstIndex, indexCount;
  };
  std::vector<Draw> draws;

  void reset(Color32 c, Vec2i s);
  void add(std::uint32_t texture, const DeviceVertex* v, int vertexCount, const int* idx, int indexCount);
  bool sameAs(const RecordedFrame& o) const;
  /// Whether a draw of this frame uses texture `id` (one about to change).
  bool uses(std::uint32_t id) const;
  /// Pixels (top-left origin, cut to the frame) that draw `i` may touch.
  RectI bounds(const Draw& d) const;
  bool sameDraw(const Draw& a, const RecordedFrame& other, const Draw& b) const;
};

/// The rectangles where `now` differs from `shown` (same size and clear colour assumed), with
/// `changedTextures` the textures whose pixels changed since `shown` was drawn. At most
/// `maxRects`; empty when nothing differs.
void frameDamage(const RecordedFrame& shown, const RecordedFrame& now, const std::vector<std::uint32_t>& changedTextures,
                 int maxRects, std::vector<RectI>& out);

/// Pixels in the rectangles (which frameDamage leaves apart).
long long areaOf(const std::vector<RectI>& rects);

/// Whether two rectangles share a pixel.
bool intersects(const RectI& a, const RectI& b);

}  // namespace engine
