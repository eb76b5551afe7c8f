// Feeds arbitrary geometry to the offscreen device's own drawing: vertex positions and texture
// coordinates as raw floats (NaN, infinities, huge values) or as fractions of the texture,
// indices in and out of range, any colours, on textures of odd sizes with both filters. The
// device draws or refuses each draw; the sanitizers catch any access outside its pictures.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/Texture.h"

namespace {

struct Reader {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  float raw() {
    std::uint8_t b[4] = {byte(), byte(), byte(), byte()};
    float f;
    std::memcpy(&f, b, 4);
    return f;
  }
  /// Mostly a plausible value in [lo, hi], sometimes any float at all.
  float value(float lo, float hi) {
    const std::uint8_t kind = byte();
    if (kind < 16) return raw();
    const float t = static_cast<float>(byte() | (byte() << 8)) / 65535.0f;
    return lo + (hi - lo) * t;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_SetError("warm-up");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One device for the whole run, made in its static's initialiser so that it goes before the
  // registry of live devices (made inside it) at exit.
  static std::uint32_t textures[4];
  static const std::unique_ptr<engine::SdlRenderDevice> dev = [] {
    std::string err;
    return engine::SdlRenderDevice::offscreen(96, 64, err);
  }();
  if (!dev) return 0;
  if (!textures[0]) {
    static const int sides[4][2] = {{1, 1}, {1, 7}, {13, 5}, {40, 40}};
    for (int i = 0; i < 4; ++i) {
      const int w = sides[i][0], h = sides[i][1];
      textures[i] = dev->createTexture(w, h, engine::FilterMode::Point);
      std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
      for (size_t k = 0; k < px.size(); ++k) px[k] = static_cast<std::uint8_t>(k * 37 + 11);
      dev->updateTexture(textures[i], {0, 0, w, h}, px.data(), w * 4);
    }
  }
  Reader in{data, size};
  dev->clear({0, 0, 0, 255});
  while (in.n > 0) {
    const std::uint8_t head = in.byte();
    const std::uint32_t texture = textures[head & 3];
    dev->setTextureFilter(texture, (head & 4) ? engine::FilterMode::Bilinear : engine::FilterMode::Point);
    const int count = 1 + in.byte() % 12;
    std::vector<engine::DeviceVertex> v(static_cast<size_t>(count));
    for (auto& x : v) {
      x.x = in.value(-40.0f, 136.0f);
      x.y = in.value(-40.0f, 104.0f);
      x.color = {in.byte(), in.byte(), in.byte(), in.byte()};
      x.u = in.value(0.0f, 1.0f);
      x.v = in.value(0.0f, 1.0f);
    }
    std::vector<int> idx;
    const int indexCount = in.byte() % 16;
    for (int i = 0; i < indexCount; ++i) idx.push_back(static_cast<int>(in.byte() % (count + 2)) - 1);
    dev->drawGeometry(texture, v.data(), count, (head & 8) ? nullptr : idx.data(), indexCount);
  }
  std::vector<std::uint8_t> px;
  dev->readPixels({0, 0, 96, 64}, px);
  return 0;
}
