#include "engine/render/SortingLayers.h"

#include <map>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Table {
  std::map<std::string, int> orders{{"Default", 0}};  // scenes declare the rest
  std::set<std::string> reported;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

void SortingLayers::add(const std::string& name, int order) { table().orders[name] = order; }

int SortingLayers::order(const std::string& name) {
  Table& t = table();
  auto it = t.orders.find(name);
  if (it != t.orders.end()) return it->second;
  if (t.reported.insert(name).second) Log::warning("Unknown sorting layer '" + name + "' is drawn as Default");
  return 0;
}

bool SortingLayers::exists(const std::string& name) { return table().orders.count(name) != 0; }

void SortingLayers::reset() { table() = Table{}; }

}  // namespace engine
