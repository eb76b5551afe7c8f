// Rewrites a texture from its own pixel buffer every frame (a scrolling pattern), the way the
// paint canvas keeps its pixels in memory and uploads them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture.h"

namespace demo {

class DemoMeshPainter : public engine::Behaviour {
 public:
  /// The texture it rewrites. Left empty (as in a scene file), it makes one of width x height
  /// and puts it into the "_MainTex" property of the material on its object's MeshRenderer.
  engine::AssetRef<engine::Texture> texture;
  int width = 64;
  int height = 64;
  static void reflect(engine::Fields<DemoMeshPainter>& f) {
    f.field("width", &DemoMeshPainter::width).field("height", &DemoMeshPainter::height);
  }
  /// Pattern colour of texel (x, y) at a frame.
  static engine::Color32 patternAt(int x, int y, long frame);

  void onCreate() override;
  void onFrame() override;
  long framesPainted() const { return frame_; }

 private:
  std::vector<std::uint8_t> buffer_;
  long frame_ = 0;
};

}  // namespace demo
