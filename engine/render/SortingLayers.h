// Sorting layers: names with a drawing order. "Default" is 0; higher draws later (on top).
#pragma once

#include <string>

namespace engine {

class SortingLayers {
 public:
  /// Declares (or re-orders) a layer; only "Default" exists from the start.
  static void add(const std::string& name, int order);
  /// Order of a layer; an unknown name is logged once and counts as Default (0).
  static int order(const std::string& name);
  static bool exists(const std::string& name);
  /// Back to Default only (tests).
  static void reset();
};

}  // namespace engine
