// Builds a scene from its JSON text (the format is described in docs/scene-format.md), filling
// component fields through the type registry only. Every error is collected with the file, the
// object path and the field it concerns; a scene with any error leaves nothing behind.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/data/AssetCache.h"

namespace engine {

class SceneLoader {
 public:
  /// `assets` loads file references; without it every file reference is an error.
  SceneLoader(World& world, AssetCache* assets);

  /// Builds the scene described by `text` into the world, inside a build (so the objects' steps
  /// run when the outermost build ends). `file` names the source in messages. On any error the
  /// objects made are destroyed at once and false is returned; errors() lists every problem.
  bool load(const std::string& text, const std::string& file);

  const std::vector<std::string>& errors() const { return errors_; }
  /// Parses scene text as load() does, the nesting limit included, so that whoever reads a
  /// scene file for other ends walks a value of bounded depth. False (and the reason, without
  /// the file's name, in `why`) when the text is no JSON or nests too deep.
  static bool parse(const std::string& text, nlohmann::json& doc, std::string* why = nullptr);
  /// With placeholders on, an asset file that is missing or cannot be decoded is not a scene
  /// error: it is logged once (file, object path, field, why) and its kind's placeholder stands
  /// in, so the scene loads and the game goes on. Off by default (checks and tools see every
  /// fault as an error).
  void setPlaceholders(bool on) { placeholders_ = on; }
  /// Whether a file replaced by a placeholder is logged as it is found (on by default); off,
  /// the line is only kept in substituted(), for whoever builds the scene off the game's
  /// thread to log in its own order.
  void setLogsSubstitutions(bool on) { logsSubstitutions_ = on; }
  /// For a scratch asset cache (AssetCache::preload): the files the objects' fields name are
  /// loaded through `spread`, all at once, before the fields are filled in scene order.
  void setSpread(AssetCache::Spread spread) { spread_ = std::move(spread); }
  /// What the last load logged about files replaced by placeholders.
  const std::vector<std::string>& substituted() const { return substituted_; }
  /// Root objects of the last successful load, in scene order.
  const std::vector<Ref<Object>>& roots() const { return roots_; }
  /// The parsed text of the last load that got past its parse (null before): whoever reads the
  /// scene's JSON after its build (the art it switches on, say) reads it here, not parsed again.
  const nlohmann::json* document() const { return doc_.get(); }
  /// Assets the scene declared itself, by name (without '#').
  const std::map<std::string, std::shared_ptr<Asset>>& declared() const { return declared_; }

  /// Deepest nesting of children accepted.
  static constexpr int kMaxDepth = 64;
  /// Deepest nesting of JSON objects and arrays accepted anywhere in a file: far beyond any real
  /// scene (each level of children takes two), and shallow enough that nothing that walks a
  /// parsed value (copies, comparisons, printing) can run out of stack.
  static constexpr int kMaxNesting = 256;

 private:
  struct Impl;
  World& world_;
  AssetCache* assets_;
  std::vector<std::string> errors_;
  std::vector<std::string> substituted_;
  bool placeholders_ = false;
  bool logsSubstitutions_ = true;
  AssetCache::Spread spread_;
  std::vector<Ref<Object>> roots_;
  std::shared_ptr<nlohmann::json> doc_;
  std::map<std::string, std::shared_ptr<Asset>> declared_;
};

}  // namespace engine
