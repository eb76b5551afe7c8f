// A colour plus named texture properties ("_MainTex" is the one drawn). A property may be
// declared and hold no texture.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Asset {
 public:
  Color color{1, 1, 1, 1};

  static AssetRef<Material> create(const std::string& name = "Material");
  /// Declared, with or without a texture.
  bool hasProperty(const std::string& prop) const { return textures_.count(prop) != 0; }
  /// The texture a property holds (nullptr when undeclared or empty).
  AssetRef<Texture> getTexture(const std::string& prop) const;
  /// Sets (and declares) a property.
  void setTexture(const std::string& prop, AssetRef<Texture> tex);
  /// Declares an empty property (keeps an existing texture).
  void addProperty(const std::string& prop);
  /// Declared property names, sorted.
  std::vector<std::string> propertyNames() const;
  /// What the renderer draws: "_MainTex", or the first declared property holding a texture.
  AssetRef<Texture> mainTexture() const;

 private:
  std::map<std::string, AssetRef<Texture>> textures_;
};

}  // namespace engine
