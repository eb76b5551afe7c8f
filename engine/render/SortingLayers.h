// Sorting layers: names with a drawing order. "Default" is 0; higher draws later (on top).
// They belong to a world and to its current scene: each scene load starts again from Default
// alone, and the scene declares the rest (a scene file's "sortingLayers", or a scene built in
// code calling add() while it builds), so what a scene draws never depends on the scene
// before it.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/World.h"

namespace engine {

class SortingLayers : public Service {
 public:
  explicit SortingLayers(World&) {}
  /// The layers of a world.
  static SortingLayers& of(World& world) { return world.service<SortingLayers>(); }

  /// Declares (or re-orders) a layer for the current scene.
  void add(const std::string& name, int order) { orders_[name] = order; }
  /// Order of a layer; an unknown name is logged once and counts as Default (0).
  int order(const std::string& name);
  bool exists(const std::string& name) const { return orders_.count(name) != 0; }

  void sceneBuildStarting() override;
  void sceneBuildFailed() override;

 private:
  static std::map<std::string, int> defaults() { return {{"Default", 0}}; }
  std::map<std::string, int> orders_ = defaults();
  std::map<std::string, int> previous_;  // the running scene's, while a new one builds
  bool building_ = false;
  std::set<std::string> reported_;
};

}  // namespace engine
