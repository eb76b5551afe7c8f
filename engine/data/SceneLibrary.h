// The scene files of a world: assets/scenes/<Name>.json under the assets root, supplied to the
// World by name through its scene provider. A scene with errors is logged line by line and not
// loaded; an asset file it names that is missing or damaged is logged and replaced by a
// placeholder, so the game goes on.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/data/AssetCache.h"

namespace engine {

class ImageDecoder;
class Platform;
class Texture;

class SceneLibrary : public Service {
 public:
  /// Largest scene file read (scenes are JSON of well under a MiB; this bounds a damaged one).
  static constexpr std::size_t kMaxSceneFileBytes = std::size_t{16} << 20;

  explicit SceneLibrary(World& world) : world_(world) {}

  /// Sets the assets root (of this library and of the world's AssetCache) and becomes the
  /// world's scene provider.
  void install(const std::string& assetsRoot);
  const std::string& root() const { return root_; }

  /// A scene file exists for this name.
  bool exists(const std::string& name) const { return fileExists(root_, name); }
  /// A scene file exists for this name under `root` (what exists() asks of the library's root).
  static bool fileExists(const std::string& root, const std::string& name);
  /// Names of every scene file, sorted.
  std::vector<std::string> names() const;
  /// Reads and builds the named scene into the world (inside a build). False with every error.
  bool build(const std::string& name, std::vector<std::string>& errors);
  /// Decodes every sound clip held by the asset cache on the platform's sound device.
  void decodeSounds();
  /// Starts rasterising the vector art that the objects a scene starts active name, and the art
  /// of what its start switches on (addArtAhead), on threads beside the game (the loading screen,
  /// while its bar runs); the scene's load takes the results. Returns how many pieces were
  /// handed over (the active objects' only where frames are drawn: art that is never drawn is
  /// never decoded).
  int prefetchArt(const std::string& name);
  /// Before its world is there (a window's start, while the window and its graphics open, which
  /// takes longer than the art): hands the art that the objects scene `name` under `assetsRoot`
  /// starts active draw to the art threads, so that its first load finds it rasterised. Art
  /// that no load takes is dropped by the first load (as prefetchArt's). Returns how many
  /// pieces were handed over.
  static int prefetchFirstArt(const std::string& assetsRoot, const std::string& name,
                              const std::shared_ptr<ImageDecoder>& decoder);
  /// Chooses, from the fields of a component of a scene file (its JSON object) and the world's
  /// state, the objects that the component switches on as its scene starts: paths in the scene
  /// ("Group/Child 2").
  using ArtAhead = std::function<std::vector<std::string>(World& world, const nlohmann::json& fields)>;
  /// Registers the chooser of a component type (once per type, for every world): the art of the
  /// chosen objects, parts switched off included, is decoded with the scene's load, so that
  /// switching them on later decodes nothing. An empty chooser takes the type's away.
  static void addArtAhead(const std::string& type, ArtAhead choose);
  /// Frame by frame after prefetchArt (a fade, a loading screen): the art the threads have
  /// finished becomes the next scene's textures now, and what its first frame draws goes to the
  /// device, a little in each frame, so that its load finds it decoded and uploaded. Returns how
  /// many pieces are still to come. Run by a frame hook; public for tests.
  int readyArt();
  /// Whether the load of scene `next` waits for the frames after: art handed aside (a page's
  /// browser, which cannot be waited for at the load as the threads' art is) is still to come,
  /// and has been for less than a few seconds. Where art is drawn aside, the art of a scene
  /// nobody handed over yet is handed over now. The world's load hold (install); public for a
  /// first load made from the frames.
  bool holdsLoad(const std::string& next);
  /// Whether a missing or damaged asset file is replaced by a placeholder (logged once) rather
  /// than failing the scene: on for the running game, off for checks (see SceneLoader).
  void setPlaceholders(bool on) { placeholders_ = on; }
  /// Whether a build makes the scene ready to play (its sounds decoded, its drawn art
  /// rasterised): on for the running game, off for builds that only check that a scene loads,
  /// whose world goes at once with everything it decoded.
  void setReadiesPlay(bool on) { readiesPlay_ = on; }
  /// For a world that only checks that scenes load, on a thread beside the game's: builds make
  /// nothing ready to play, share no asset with other worlds (AssetCache::setScratch), and log
  /// nothing of the files replaced by placeholders (lastSubstituted() has the lines).
  void setScratch(bool on);
  /// For a scratch library: builds load the files that objects name at once through `spread`
  /// (SceneLoader::setSpread).
  void setSpread(AssetCache::Spread spread) { spread_ = std::move(spread); }
  /// What the last build would have logged of files replaced by placeholders.
  const std::vector<std::string>& lastSubstituted() const { return lastSubstituted_; }

  /// The errors of the last scene that failed to load through the world (empty after a success).
  const std::vector<std::string>& lastErrors() const { return lastErrors_; }

  /// Path of a scene's file under the root, or empty with `error` when the name is unusable.
  std::string fileOf(const std::string& name, std::string& error) const;

 private:
  /// After a scene's build: the art its first frame draws (the active renderers', where frames
  /// are drawn) and the art of what its start switches on are decoded now, taking what the
  /// threads made, and the first frame's goes to the device, so that entering the scene decodes
  /// and uploads nothing.
  void prepareArt(const std::string& name, const nlohmann::json* scene, const std::vector<Ref<Object>>& roots);
  std::pair<std::string, std::vector<std::string>> ahead_;  // a scene and its paths, from prefetchArt
  struct Handed {
    std::string file;
    int w = 0, h = 0;
    bool drawn = false;  // in the next scene's first frame
  };
  std::vector<Handed> handed_;                      // prefetched, not yet a texture
  std::vector<std::shared_ptr<Texture>> readied_;  // made ahead, held until the load takes them
  Registration readyHook_;
  std::optional<std::chrono::steady_clock::time_point> holdSince_;  // since when holdsLoad() holds
  World& world_;
  std::string root_;
  bool placeholders_ = true;
  bool readiesPlay_ = true;
  bool scratch_ = false;
  AssetCache::Spread spread_;
  std::vector<std::string> lastErrors_;
  std::vector<std::string> lastSubstituted_;
};

/// Loads every scene under `assetsRoot` into a scratch world and returns every error;
/// `scenesChecked` counts the scenes. Art is decoded through `platform`'s image decoder (none:
/// every art file is an error). Each scene that loads must name only scenes that exist, and,
/// given a platform, runs its start-up and one frame there: the errors its behaviours log
/// then are reported too ("scenes/X.json: on start: ...").
std::vector<std::string> checkScenes(const std::string& assetsRoot, int& scenesChecked, Platform* platform = nullptr);

/// A scene named by a field of a component (FieldInfo::namesScene), and where.
struct NamedScene {
  std::string scene;
  std::string where;  ///< object "A/B", component T, field "f"
};
/// Every scene named by the components of `world`'s objects.
std::vector<NamedScene> namedScenes(const World& world);
/// From `starts`, every scene reachable through the scenes the loaded ones name must exist and
/// load (as the running game loads them: placeholders for damaged art); returns the errors.
/// Run at start, so that a missing scene is found then and not as a loop during play.
std::vector<std::string> checkSceneChain(const std::string& assetsRoot, const std::vector<std::string>& starts,
                                         Platform* platform);

/// checkSceneChain on threads beside the caller, which goes on with its own work (the first
/// scene's load) meanwhile: every scene file under the root is built at once, each into a
/// scratch world of its own on a thread of its own (a world is touched by one thread only; what
/// worlds share is made for that), and the chain is walked over what they found. The files
/// the chain's scenes replace by placeholders are logged as the walk reaches them, on the
/// caller's thread. `platform` is only read from (its image decoder).
class SceneChainCheck {
 public:
  SceneChainCheck(const std::string& assetsRoot, std::vector<std::string> starts, Platform* platform);
  ~SceneChainCheck();
  SceneChainCheck(const SceneChainCheck&) = delete;
  SceneChainCheck& operator=(const SceneChainCheck&) = delete;
  /// Waits for the scenes of the chain, then returns the errors, as checkSceneChain does; the
  /// threads stop at the next scene once the chain is walked. Called once.
  std::vector<std::string> errors();
  /// Whether every scene of the chain is built (the threads go on until then), so that
  /// errors() does not wait for them. Where there are no threads (a page), always: errors()
  /// builds them there and then.
  bool ready() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::vector<std::string> starts_;
  bool threaded_ = false;  // the scenes are built on threads (not on a page)
};

/// How many threads a scene check builds on at most (SceneLibraryThreads::prepare them early).
std::size_t threadsFor();

}  // namespace engine
