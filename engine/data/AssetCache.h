// The assets of one world, loaded from files under its assets root through the loaders of
// AssetKinds and kept so that each file (each raster size of an SVG) loads once.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/World.h"

namespace engine {
struct AssetRequest;
}

namespace engine {

class AssetCache : public Service {
 public:
  explicit AssetCache(World& world) : world_(world) {}

  void setRoot(std::string root) { root_ = std::move(root); }
  /// The assets of a world that only checks that scenes load (see AssetRequest::scratch).
  void setScratch(bool on) { scratch_ = on; }
  const std::string& root() const { return root_; }

  /// An asset of `type` for a reference "path/under/root.ext" or "path.svg@WxH". On failure
  /// returns nullptr and sets `error` to a message that names the file.
  std::shared_ptr<Asset> load(std::type_index type, const std::string& ref, std::string& error);
  template <class T>
  std::shared_ptr<T> load(const std::string& ref, std::string& error) {
    return std::dynamic_pointer_cast<T>(load(std::type_index(typeid(T)), ref, error));
  }
  /// Like load(), but a file that is missing or cannot be decoded gives its kind's placeholder
  /// (when it has one): `placeholder` is set, and `error` says why the first time only, as the
  /// placeholder is kept for later references to the same file (as any kind, at any size). nullptr (with `error`) for
  /// every other failure, such as a malformed reference.
  std::shared_ptr<Asset> loadOrPlaceholder(std::type_index type, const std::string& ref, std::string& error,
                                           bool& placeholder);
  /// Runs `count` pieces of work that share nothing, each given its index, at once where it can
  /// (threads beside the caller's), and returns when all are done.
  using Spread = std::function<void(std::size_t count, const std::function<void(std::size_t)>& piece)>;
  /// For a scratch cache only (setScratch: its loads share nothing with other worlds'): loads at
  /// once, through `spread`, the assets of `wanted` (types and references as load() takes them)
  /// that are not held yet. What loads is kept as load() keeps it, so that load() then finds it;
  /// what fails is left for load() to try again and report. Does nothing for a cache that is not
  /// scratch.
  void preload(const std::vector<std::pair<std::type_index, std::string>>& wanted, const Spread& spread);
  size_t size() const { return cache_.size(); }
  /// Calls fn(Asset&) for every asset held.
  template <class F>
  void forEach(F&& fn) const {
    for (const auto& [key, asset] : cache_)
      if (asset) fn(*asset);
  }
  void clear() {
    cache_.clear();
    placeholders_.clear();
    failedFiles_.clear();
  }

  /// Splits "path@WxH" (sizes 1..16384); false with `error` when the suffix is malformed.
  static bool splitRef(const std::string& ref, std::string& path, int& w, int& h, std::string& error);

 private:
  World& world_;
  std::string root_;
  bool scratch_ = false;
  /// `fileFailed`: the reference was good but its file is missing or could not be decoded.
  std::shared_ptr<Asset> loadFile(std::type_index type, const std::string& ref, std::string& error, bool& fileFailed,
                                  AssetRequest* request);
  /// loadFile without the cache: reads nothing of this object but the root, the platform's
  /// decoder and whether it is scratch (preload runs it on several threads).
  std::shared_ptr<Asset> loadUncached(std::type_index type, const std::string& ref, std::string& error,
                                      bool& fileFailed, AssetRequest& req) const;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> placeholders_;
  std::set<std::string> failedFiles_;
};

}  // namespace engine
