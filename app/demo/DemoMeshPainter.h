// Rewrites a texture from its own pixel buffer every frame (a scrolling pattern), the way the
// paint canvas keeps its pixels in memory and uploads them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace demo {

class DemoMeshPainter : public engine::Behaviour {
 public:
  engine::AssetRef<engine::Texture> texture;
  /// Pattern colour of texel (x, y) at a frame.
  static engine::Color32 patternAt(int x, int y, long frame);

  void onFrame() override;
  long framesPainted() const { return frame_; }

 private:
  std::vector<std::uint8_t> buffer_;
  long frame_ = 0;
};

}  // namespace demo
