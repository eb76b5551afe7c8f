// The table of asset kinds the scene loader knows, filled by the modules that own the asset
// types (or by engine/data on their behalf): a loader per asset type for files under the assets
// root, and builders for assets that a scene declares itself (sections such as "materials").
// The loader picks an entry by the C++ type of the field being filled, so it never names a type.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class ImageDecoder;

/// One asset file wanted by a scene.
struct AssetRequest {
  std::string ref;   ///< as written, normalised: "art/car.svg@512x256"
  std::string path;  ///< relative path under the root: "art/car.svg"
  std::string file;  ///< path to open (resolved under the root)
  int width = 0;     ///< raster size asked with "@WxH" (0: the file's own size)
  int height = 0;
  /// The world's platform's image decoder (nullptr: art cannot be decoded).
  ImageDecoder* images = nullptr;
  /// For a world that only checks that a scene loads, off the game's thread: what is loaded
  /// is its own, shared with no other world (nothing of the process-wide texture cache, nor
  /// art the threads rasterised for the game).
  bool scratch = false;
};

/// Loads a file; on failure returns nullptr and sets `error` (the caller adds the file name).
using AssetLoader = std::function<std::shared_ptr<Asset>(const AssetRequest& request, std::string& error)>;

/// Makes what stands in for a file of this kind that is missing or cannot be decoded (a visible
/// placeholder for art, silence for a sound), so the game goes on.
using AssetPlaceholder = std::function<std::shared_ptr<Asset>(const AssetRequest& request)>;

/// What a declaration builder may ask of the scene being loaded.
class DeclarationContext {
 public:
  virtual ~DeclarationContext() = default;
  /// Resolves an asset reference (a string or null) to an asset of `type`. Reports its own
  /// error under `where` and returns nullptr on failure; `ok` tells null apart from failure.
  virtual std::shared_ptr<Asset> asset(const nlohmann::json& ref, std::type_index type, const std::string& where,
                                       bool& ok) = 0;
  /// Reports an error in the declaration, `where` being a path inside it ("textures._MainTex").
  virtual void error(const std::string& where, const std::string& message) = 0;
};

/// Builds one declared asset from its JSON body; nullptr after reporting errors to `ctx`.
using AssetDeclarationBuilder = std::function<std::shared_ptr<Asset>(const nlohmann::json& body, DeclarationContext& ctx)>;

/// Checks a whole-scene setting section (such as "sortingLayers") and returns what applies it
/// to the world once the scene has loaded; an empty function after reporting errors.
class World;
using SceneSettingHandler =
    std::function<std::function<void(World&)>(const nlohmann::json& body, DeclarationContext& ctx)>;

class AssetKinds {
 public:
  /// Registers the loader of an asset type. `typeName` appears in messages and in the
  /// reference; `extensions` (".svg", ".png") in the reference only.
  static void addLoader(std::type_index type, std::string typeName, std::vector<std::string> extensions, AssetLoader loader);
  /// Gives a registered loader a placeholder for files that fail.
  static void setPlaceholder(std::type_index type, AssetPlaceholder placeholder);
  /// Registers a top-level section of named asset declarations: "materials": {"name": {...}}.
  static void addDeclarations(std::string section, std::type_index type, std::string typeName,
                              std::string description, AssetDeclarationBuilder builder);
  /// Registers a top-level section that sets something for the whole scene.
  static void addSetting(std::string section, std::string description, SceneSettingHandler handler);

  struct Loader {
    std::type_index type = std::type_index(typeid(void));
    std::string typeName;
    std::vector<std::string> extensions;
    AssetLoader load;
    AssetPlaceholder placeholder;  ///< empty: a failing file is only an error
  };
  struct Declarations {
    std::string section;
    std::type_index type = std::type_index(typeid(void));
    std::string typeName;
    std::string description;
    AssetDeclarationBuilder build;
  };
  struct Setting {
    std::string section;
    std::string description;
    SceneSettingHandler handle;
  };

  static const Loader* loader(std::type_index type);
  static const std::vector<Loader>& loaders();
  static const std::vector<Declarations>& declarations();
  static const std::vector<Setting>& settings();
  /// Display name of an asset type: the registered name, else "asset".
  static std::string typeName(std::type_index type);
};

}  // namespace engine
