#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"

namespace engine {

int SortingLayers::order(const std::string& name) {
  auto it = orders_.find(name);
  if (it != orders_.end()) return it->second;
  if (reported_.insert(name).second) Log::warning("Unknown sorting layer '" + name + "' is drawn as Default");
  return 0;
}

void SortingLayers::sceneBuildStarting() {
  previous_ = std::move(orders_);
  orders_ = defaults();
  building_ = true;
  reported_.clear();
}

void SortingLayers::sceneBuildFailed() {
  // Made during the failed build, there is nothing to put back but Default.
  orders_ = building_ ? std::move(previous_) : defaults();
  building_ = false;
}

}  // namespace engine
