// Base of every loaded or created asset (textures, sprites, clips, fonts, meshes, materials).
// Assets are shared: scene fields hold std::shared_ptr<T> to them.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  /// Name in the scene data (the file path relative to the assets root, or a generated name).
  std::string name;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

}  // namespace engine
