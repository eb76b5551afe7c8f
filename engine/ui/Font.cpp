/*
 * Builds Font records without opening the file, so a bad path surfaces only when text is
 * rasterised.
 */
#include "engine/ui/Font.h"

namespace engine {

AssetRef<Font> Font::load(const std::string& path) {
  auto f = std::make_shared<Font>();
  f->path = path;
  f->name = path;
  return f;
}

AssetRef<Font> Font::makePlaceholder() {
  auto f = std::make_shared<Font>();
  f->name = "placeholder";
  f->placeholder = true;
  return f;
}

}  // namespace engine
