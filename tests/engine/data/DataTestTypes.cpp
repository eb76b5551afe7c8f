/*
 * Hooks the test types into the engine's registries while the program's statics are initialised,
 * so no test has to call a setup function. Components go to the type registry, while assets,
 * declared sheets and the test setting go to the asset kinds as callbacks. Those callbacks turn a
 * file or a piece of scene JSON into an object, or refuse it with an empty result. A setting is
 * parsed first and returns a function that makes the change later, through the shared list of
 * layer names.
 */
#include "DataTestTypes.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileInput.h"
#include "engine/data/AssetKinds.h"
#include "engine/data/EngineTypes.h"

namespace engine {
// The strings stand in the enumerators' order: Busy has value 1 and is at index 1. Keep both lists
// in step.
template <>
struct EnumNames<datatest::Mood> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Calm", "Busy", "Angry"};
    return n;
  }
};
}  // namespace engine

namespace datatest {

std::vector<std::string> appliedLayers;

ENGINE_COMPONENT(Probe, engine::Behaviour)
ENGINE_COMPONENT(SubProbe, Probe)
ENGINE_COMPONENT(Linker, engine::Behaviour)
ENGINE_COMPONENT(Door, engine::Behaviour)
ENGINE_COMPONENT(Shape, engine::Component)

namespace {

using nlohmann::json;

const bool registered = [] {
  // The engine's own types first, as the app registers them at start.
  engine::registerEngineTypes(engine::TypeRegistry::get());
  engine::TypeRegistry::get().add<Probe, engine::Behaviour>("Probe");
  engine::TypeRegistry::get().add<SubProbe, Probe>("SubProbe");
  engine::TypeRegistry::get().add<Linker, engine::Behaviour>("Linker");
  engine::TypeRegistry::get().add<Door, engine::Behaviour>("Door");
  engine::TypeRegistry::get().add<Shape, engine::Component>("Shape");
  engine::AssetKinds::addLoader(typeid(Note), "Note", {".txt"}, [](const engine::AssetRequest& r, std::string& error) {
    auto n = std::make_shared<Note>();
    if (!engine::readWholeFile(r.file, n->text)) return std::shared_ptr<engine::Asset>();
    // Only a prefix counts: "broken glass" is refused, "unbroken" loads.
    if (n->text.rfind("broken", 0) == 0) {
      error = "the note says it is broken";
      return std::shared_ptr<engine::Asset>();
    }
    n->width = r.width;
    n->height = r.height;
    return std::shared_ptr<engine::Asset>(n);
  });
  engine::AssetKinds::addDeclarations(
      "sheets", typeid(Sheet), "Sheet", "a title and a cover note",
      [](const json& body, engine::DeclarationContext& ctx) -> std::shared_ptr<engine::Asset> {
        if (!body.is_object() || !body.contains("title") || !body["title"].is_string()) {
          ctx.error("title", "a sheet needs a title");
          return nullptr;
        }
        auto s = std::make_shared<Sheet>();
        s->title = body["title"].get<std::string>();
        if (body.contains("cover")) {
          // The flag, not the pointer, decides failure, so a null cover with ok true still gives a
          // sheet.
          bool ok;
          s->cover = std::dynamic_pointer_cast<Note>(ctx.asset(body["cover"], typeid(Note), "cover", ok));
          if (!ok) return nullptr;
        }
        return s;
      });
  engine::AssetKinds::addSetting("testLayers", "names recorded by the tests",
                                 [](const json& body, engine::DeclarationContext& ctx) -> std::function<void(engine::World&)> {
                                   if (!body.is_array()) {
                                     ctx.error("", "expected an array of names");
                                     return {};
                                   }
                                   std::vector<std::string> names;
                                   for (auto& n : body) names.push_back(n.is_string() ? n.get<std::string>() : "?");
                                   // The names are captured by copy, since the local list is gone
                                   // when this runs; the assignment replaces earlier names.
                                   return [names](engine::World&) { appliedLayers = names; };
                                 });
  return true;
}();

}  // namespace
}  // namespace datatest
