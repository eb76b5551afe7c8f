/*
 * Paints moving stripes into a byte buffer and uploads it to a texture every frame. onCreate
 * settles which texture that is; when it finds no material to attach one to, the texture stays
 * empty and onFrame does nothing.
 */
#include "app/demo/DemoMeshPainter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace demo {

ENGINE_COMPONENT(DemoMeshPainter, engine::Behaviour)

void DemoMeshPainter::onCreate() {
  if (texture) return;
  auto* renderer = getComponent<engine::MeshRenderer>();
  if (!renderer || !renderer->material) {
    engine::Log::warning("DemoMeshPainter needs a MeshRenderer with a material", &object());
    return;
  }
  texture = engine::Texture::create(std::clamp(width, 1, 1024), std::clamp(height, 1, 1024));
  renderer->material->setTexture("_MainTex", texture);
}

// At frame 0, texel (5, 2) sums to 7 and is yellow; at frame 1 the sum is 8 and it turns blue. The
// pattern repeats every 16 frames.
engine::Color32 DemoMeshPainter::patternAt(int x, int y, long frame) {
  // Diagonal stripes 8 texels wide that move one texel per frame.
  const bool stripe = ((x + y + frame) / 8) % 2 == 0;
  return stripe ? engine::Color32{250, 200, 40, 255} : engine::Color32{40, 160, 220, 255};
}

void DemoMeshPainter::onFrame() {
  if (!texture) return;
  const int w = texture->width(), h = texture->height();
  // Sized from the texture, since an assigned one need not match width and height.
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
