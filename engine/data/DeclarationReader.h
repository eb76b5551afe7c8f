// Small checked readers for the bodies of scene declarations (materials, meshes, sprites,
// sorting layers): each reports through the DeclarationContext and says whether it succeeded.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Math.h"
#include "engine/data/AssetKinds.h"

namespace engine {

class DeclarationReader {
 public:
  DeclarationReader(const nlohmann::json& body, DeclarationContext& ctx) : body_(body), ctx_(ctx) {}

  /// The body is an object whose keys are all among `keys` ("//" is always allowed).
  bool keys(std::initializer_list<const char*> keys);
  bool has(const char* key) const { return body_.is_object() && body_.contains(key); }
  bool number(const char* key, float& out);
  bool vec2(const char* key, Vec2& out);
  bool color(const char* key, Color& out);
  /// [n0, n1, ...] of exactly `n` finite numbers.
  bool numbers(const char* key, size_t n, float* out);
  bool ok() const { return ok_; }

 private:
  bool fail(const std::string& where, const std::string& message);
  const nlohmann::json& body_;
  DeclarationContext& ctx_;
  bool ok_ = true;
};

}  // namespace engine
