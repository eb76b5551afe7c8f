/*
 * Keeps three process-wide tables, of file loaders, declaration builders and scene settings, which
 * registration fills and lookups read. Registering a type or section again replaces its earlier
 * entry, and each table is sorted again after an insert. Lookups return pointers and references
 * into these tables, so a later registration can invalidate a result that was kept. Nothing here
 * takes a lock.
 */
#include "engine/data/AssetKinds.h"

#include <algorithm>

namespace engine {
namespace {

struct Table {
  std::vector<AssetKinds::Loader> loaders;
  std::vector<AssetKinds::Declarations> declarations;
  std::vector<AssetKinds::Setting> settings;
};

// Filled during static initialisation from several libraries: a function-local static avoids
// the initialisation-order problem.
Table& table() {
  // Never deleted, so the table can still be used while other static objects are being destroyed
  // at exit.
  static Table* t = new Table();
  return *t;
}

}  // namespace

void AssetKinds::addLoader(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                           AssetLoader load) {
  auto& v = table().loaders;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Loader& l) { return l.type == type; }), v.end());
  // The last member, the placeholder, starts empty: registering a loader again also drops the
  // placeholder set for it before.
  v.push_back({type, std::move(typeName), std::move(extensions), std::move(load), {}});
  std::sort(v.begin(), v.end(), [](const Loader& a, const Loader& b) { return a.typeName < b.typeName; });
}

// Does nothing when the type has no loader yet, so addLoader has to come first.
void AssetKinds::setPlaceholder(std::type_index type, AssetPlaceholder placeholder) {
  for (auto& l : table().loaders)
    if (l.type == type) l.placeholder = std::move(placeholder);
}

void AssetKinds::addDeclarations(std::string section, std::type_index type, std::string typeName,
                                 std::string description, AssetDeclarationBuilder build) {
  auto& v = table().declarations;
  // The section is the key here, not the type, so several sections may build the same type. It is
  // compared before the next statement moves it away.
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Declarations& d) { return d.section == section; }), v.end());
  v.push_back({std::move(section), type, std::move(typeName), std::move(description), std::move(build)});
  std::sort(v.begin(), v.end(), [](const Declarations& a, const Declarations& b) { return a.section < b.section; });
}

void AssetKinds::addSetting(std::string section, std::string description, SceneSettingHandler handle) {
  auto& v = table().settings;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Setting& s) { return s.section == section; }), v.end());
  v.push_back({std::move(section), std::move(description), std::move(handle)});
  std::sort(v.begin(), v.end(), [](const Setting& a, const Setting& b) { return a.section < b.section; });
}

const AssetKinds::Loader* AssetKinds::loader(std::type_index type) {
  for (auto& l : table().loaders)
    if (l.type == type) return &l;
  return nullptr;
}

const std::vector<AssetKinds::Loader>& AssetKinds::loaders() { return table().loaders; }
const std::vector<AssetKinds::Declarations>& AssetKinds::declarations() { return table().declarations; }
const std::vector<AssetKinds::Setting>& AssetKinds::settings() { return table().settings; }

// A loader's name wins over a declaration's; among declarations of one type, the first section in
// alphabetical order decides.
std::string AssetKinds::typeName(std::type_index type) {
  if (const Loader* l = loader(type)) return l->typeName;
  for (auto& d : table().declarations)
    if (d.type == type) return d.typeName;
  return "asset";
}

}  // namespace engine
