/*
 * Keeps a material's textures in a map sorted by property name, where a null entry means declared
 * but empty.
 */
#include "engine/render/Material.h"

namespace engine {

AssetRef<Material> Material::create(const std::string& name) {
  auto m = std::make_shared<Material>();
  m->name = name;
  return m;
}

AssetRef<Texture> Material::getTexture(const std::string& prop) const {
  auto it = textures_.find(prop);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::setTexture(const std::string& prop, AssetRef<Texture> tex) { textures_[prop] = std::move(tex); }

// emplace does nothing when the key exists, so a texture already set survives.
void Material::addProperty(const std::string& prop) { textures_.emplace(prop, nullptr); }

std::vector<std::string> Material::propertyNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : textures_) out.push_back(k);
  return out;
}

AssetRef<Texture> Material::mainTexture() const {
  // A declared _MainTex ends the search even when it is empty, so the result can be null although
  // another property holds a texture.
  if (auto it = textures_.find("_MainTex"); it != textures_.end()) return it->second;
  for (auto& [k, v] : textures_)
    if (v) return v;
  return nullptr;
}

}  // namespace engine
