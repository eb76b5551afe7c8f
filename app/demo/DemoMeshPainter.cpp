#include "app/demo/DemoMeshPainter.h"

namespace demo {

engine::Color32 DemoMeshPainter::patternAt(int x, int y, long frame) {
  // Diagonal stripes 8 texels wide that move one texel per frame.
  const bool stripe = ((x + y + frame) / 8) % 2 == 0;
  return stripe ? engine::Color32{250, 200, 40, 255} : engine::Color32{40, 160, 220, 255};
}

void DemoMeshPainter::onFrame() {
  if (!texture) return;
  const int w = texture->width(), h = texture->height();
  buffer_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color32 c = patternAt(x, y, frame_);
      std::uint8_t* p = &buffer_[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  texture->upload(buffer_.data());
  ++frame_;
}

}  // namespace demo
