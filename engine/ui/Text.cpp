#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace engine {

ENGINE_COMPONENT(Text, Behaviour)

Texture* Text::rendered(int pixelSize) {
  if (text.empty() || !font || pixelSize <= 0) return nullptr;
  if (cacheText_ == text && cacheFont_ == font.get() && cacheSize_ == pixelSize)
    return cacheFailed_ ? nullptr : cache_.get();
  cacheText_ = text;
  cacheFont_ = font.get();
  cacheSize_ = pixelSize;
  cacheFailed_ = true;
  cache_.reset();
  Platform* platform = attached() && object().world() ? world().platform() : nullptr;
  TextRasterizer* r = platform ? platform->textRasterizer() : nullptr;
  if (!r) return nullptr;
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string err;
  if (!r->render(*font, pixelSize, text, w, h, px, err) || w <= 0 || h <= 0 ||
      px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    Log::error("Cannot draw text with font '" + font->path + "': " + err, attached() ? &object() : nullptr);
    return nullptr;
  }
  cache_ = Texture::create(w, h, FilterMode::Bilinear);
  cache_->upload(px.data());
  cacheFailed_ = false;
  return cache_.get();
}

}  // namespace engine
