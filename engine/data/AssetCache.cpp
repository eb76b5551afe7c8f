/*
 * Turns a reference, a path with an optional raster size, into a shared asset made by the loader
 * registered for the requested type. load and loadOrPlaceholder both go through loadFile, which
 * answers from cache_ or hands a miss to loadUncached. That last step writes none of the cache's
 * tables, so preload can run it from several jobs and store the results afterwards. Entries are
 * keyed by type and whole reference, so one file asked for at two sizes is held twice.
 */
#include "engine/data/AssetCache.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/data/AssetKinds.h"
#include "engine/data/SafePath.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Digits only, so signs and spaces are refused; the five-character cap keeps atoi within int.
// "00512" passes as 512, while "0" and "16385" fail the range check after v has been written.
bool parseDim(const std::string& s, int& v) {
  if (s.empty() || s.size() > 5) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  v = std::atoi(s.c_str());
  return v >= 1 && v <= 16384;
}

}  // namespace

bool AssetCache::splitRef(const std::string& ref, std::string& path, int& w, int& h, std::string& error) {
  w = h = 0;
  auto at = ref.rfind('@');
  if (at == std::string::npos) {
    path = ref;
    return true;
  }
  path = ref.substr(0, at);
  std::string size = ref.substr(at + 1);
  auto x = size.find('x');
  if (x == std::string::npos || !parseDim(size.substr(0, x), w) || !parseDim(size.substr(x + 1), h)) {
    error = "bad raster size '@" + size + "' (write @WIDTHxHEIGHT, 1 to 16384 pixels)";
    return false;
  }
  return true;
}

std::shared_ptr<Asset> AssetCache::load(std::type_index type, const std::string& ref, std::string& error) {
  bool fileFailed = false;
  return loadFile(type, ref, error, fileFailed, nullptr);
}

std::shared_ptr<Asset> AssetCache::loadOrPlaceholder(std::type_index type, const std::string& ref, std::string& error,
                                                     bool& placeholder) {
  placeholder = false;
  auto key = std::make_pair(type, ref);
  // Once a placeholder exists for this key, the file is not tried again here and error is left
  // untouched.
  if (auto it = placeholders_.find(key); it != placeholders_.end()) {
    placeholder = true;
    return it->second;
  }
  bool fileFailed = false;
  AssetRequest req;
  auto asset = loadFile(type, ref, error, fileFailed, &req);
  // Only a failure of the file itself earns a placeholder; a bad size, a refused path or an
  // unknown type returns null with its error.
  if (asset || !fileFailed) return asset;
  const AssetKinds::Loader* kind = AssetKinds::loader(type);
  if (!kind || !kind->placeholder) return nullptr;
  asset = kind->placeholder(req);
  if (!asset) return nullptr;
  asset->name = ref;
  // Kept apart from cache_, so load() never hands out a placeholder.
  placeholders_.emplace(key, asset);
  placeholder = true;
  // One report per file, whatever kinds and raster sizes ask for it.
  if (!failedFiles_.insert(req.path).second) error.clear();
  return asset;
}

std::shared_ptr<Asset> AssetCache::loadFile(std::type_index type, const std::string& ref, std::string& error,
                                            bool& fileFailed, AssetRequest* request) {
  fileFailed = false;
  auto key = std::make_pair(type, ref);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  AssetRequest local;
  std::shared_ptr<Asset> asset = loadUncached(type, ref, error, fileFailed, request ? *request : local);
  if (asset) cache_.emplace(key, asset);
  return asset;
}

void AssetCache::preload(const std::vector<std::pair<std::type_index, std::string>>& wanted, const Spread& spread) {
  if (!scratch_ || !spread) return;
  std::vector<std::pair<std::type_index, std::string>> todo;
  for (const auto& key : wanted)
    if (!cache_.count(key) && !placeholders_.count(key) && std::find(todo.begin(), todo.end(), key) == todo.end())
      todo.push_back(key);
  // One slot per job, so jobs never write to the same element. spread must have finished every
  // call before it returns, since the slots are read right after. Errors are dropped here: a
  // failed item stays uncached, and a later load() meets the failure again and reports it.
  std::vector<std::shared_ptr<Asset>> loaded(todo.size());
  spread(todo.size(), [&](std::size_t i) {
    std::string error;
    bool fileFailed = false;
    AssetRequest req;
    // What throws is left for load() to try again, on the caller's thread, as without.
    try {
      loaded[i] = loadUncached(todo[i].first, todo[i].second, error, fileFailed, req);
    } catch (...) {
      loaded[i] = nullptr;
    }
  });
  for (std::size_t i = 0; i < todo.size(); ++i)
    if (loaded[i]) cache_.emplace(todo[i], std::move(loaded[i]));
}

std::shared_ptr<Asset> AssetCache::loadUncached(std::type_index type, const std::string& ref, std::string& error,
                                                bool& fileFailed, AssetRequest& req) const {
  fileFailed = false;
  const AssetKinds::Loader* kind = AssetKinds::loader(type);
  if (!kind) {
    error = "no loader for this kind of asset ('" + ref + "')";
    return nullptr;
  }
  req.ref = ref;
  if (Platform* p = world_.platform()) req.images = p->imageDecoder();
  req.scratch = scratch_;
  std::string why;
  if (!splitRef(ref, req.path, req.width, req.height, why)) {
    error = "'" + ref + "': " + why;
    return nullptr;
  }
  if (!resolveUnderRoot(root_, req.path, req.file, why)) {
    error = "'" + req.path + "': " + why;
    return nullptr;
  }
  // With an error code the check doesn't throw; a path that can't be queried counts as missing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(req.file, ec)) {
    error = "missing asset file '" + req.path + "'";
    fileFailed = true;
    return nullptr;
  }
  std::shared_ptr<Asset> asset = kind->load(req, why);
  if (!asset) {
    error = "cannot load " + kind->typeName + " '" + req.path + "'" + (why.empty() ? "" : ": " + why);
    // A file of the kind's own type that fails is damaged; any other is a wrong reference.
    const auto dot = req.path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : req.path.substr(dot);
    // The extension keeps its dot and is compared exactly, case included.
    fileFailed = std::find(kind->extensions.begin(), kind->extensions.end(), ext) != kind->extensions.end();
    return nullptr;
  }
  // Named as written, so that a scene written back refers to the same file and size.
  asset->name = ref;
  return asset;
}

}  // namespace engine
