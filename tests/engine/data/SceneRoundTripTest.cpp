// A scene written back to JSON and loaded again keeps every object and every registered field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "engine/core/Object.h"
#include "engine/data/FieldValue.h"
#include "engine/data/SceneWriter.h"

namespace datatest {
namespace {

using engine::FieldInfo;
using engine::FieldKind;
using engine::Object;

std::string pathOf(const Object* o) {
  if (!o) return "<none>";
  std::string p = o->name();
  for (Object* up = o->parent(); up; up = up->parent()) p = up->name() + "/" + p;
  return p;
}

// Field by field through the registry, references compared by the path of their target.
void expectSameValue(const FieldInfo& fi, void* a, void* b, const std::string& where) {
  // Adds the field to each failure reported below it, including those inside list items, for
  // example "Linker.items[2]".
  SCOPED_TRACE(where);
  switch (fi.kind) {
    case FieldKind::ObjectRef:
      EXPECT_EQ(pathOf(fi.getObject(a)), pathOf(fi.getObject(b)));
      break;
    case FieldKind::ComponentRef: {
      engine::Component* ca = fi.getComponent(a);
      engine::Component* cb = fi.getComponent(b);
      // Stops when only one side is null, so that checking ca alone is enough from here on.
      ASSERT_EQ(ca == nullptr, cb == nullptr);
      if (!ca) break;
      EXPECT_EQ(pathOf(&ca->object()), pathOf(&cb->object()));
      // The path alone does not settle which component is meant: World/Car holds both a Probe and
      // a SubProbe.
      EXPECT_EQ(engine::TypeRegistry::get().of(*ca)->name, engine::TypeRegistry::get().of(*cb)->name);
      break;
    }
    case FieldKind::AssetRef: {
      // Each fixture has its own asset instances, so names are compared. A name includes the
      // raster size, if one was given.
      auto aa = fi.getAsset(a), ab = fi.getAsset(b);
      EXPECT_EQ(aa ? aa->name : "<none>", ab ? ab->name : "<none>");
      break;
    }
    case FieldKind::List:
      // The loop indexes both lists by a's size, so unequal sizes must end the comparison first.
      ASSERT_EQ(fi.listSize(a), fi.listSize(b));
      // fi.element describes a single item, so a list of references goes back through the
      // reference cases above.
      for (size_t i = 0; i < fi.listSize(a); ++i)
        expectSameValue(*fi.element, fi.listAt(a, i), fi.listAt(b, i), where + "[" + std::to_string(i) + "]");
      break;
    default:
      // Plain kinds need no case each: both values are turned into the JSON the writer gives for
      // them, and that is compared.
      EXPECT_EQ(engine::writePlainValue(fi, a), engine::writePlainValue(fi, b));
  }
}

// Kept outside the functions because expectSameObject recurses and must return void for the ASSERT
// macros to compile. A test has to reset it before comparing.
int fieldsCompared = 0;

void expectSameObject(const Object& a, const Object& b) {
  SCOPED_TRACE(pathOf(&a));
  EXPECT_EQ(a.name(), b.name());
  EXPECT_EQ(a.activeSelf(), b.activeSelf());
  EXPECT_EQ(a.layer, b.layer);
  EXPECT_EQ(a.tag, b.tag);
  EXPECT_EQ(a.transform().localPosition(), b.transform().localPosition());
  EXPECT_EQ(a.transform().localScale(), b.transform().localScale());
  EXPECT_EQ(a.transform().localRotation(), b.transform().localRotation());
  // Checked before the loop, since b's components are indexed by a's count. A failed ASSERT leaves
  // only this call; the caller goes on with the next sibling.
  ASSERT_EQ(a.components().size(), b.components().size());
  for (size_t i = 0; i < a.components().size(); ++i) {
    auto* ta = engine::TypeRegistry::get().of(*a.components()[i]);
    auto* tb = engine::TypeRegistry::get().of(*b.components()[i]);
    ASSERT_TRUE(ta && tb);
    ASSERT_EQ(ta->name, tb->name);
    // The field list of a's type serves both sides, which is valid because the type names were
    // just found equal.
    for (auto& f : ta->fields) {
      expectSameValue(f, f.address(*a.components()[i]), f.address(*b.components()[i]), ta->name + "." + f.name);
      ++fieldsCompared;
    }
  }
  ASSERT_EQ(a.childCount(), b.childCount());
  for (int i = 0; i < a.childCount(); ++i) expectSameObject(*a.child(i), *b.child(i));
}

TEST(SceneRoundTrip, WrittenSceneLoadsWithEveryFieldKept) {
  // The label has quotes that must be escaped again on writing, big lies below the 32-bit range,
  // and 33.3, 0.3 and 0.7 have no exact binary form, so a loss in writing would show.
  const char* source = R"({
    "sheets": {"cover": {"title": "Cover", "cover": "notes/b.txt"}},
    "objects": [
      {"name": "World", "tag": "MainCamera", "layer": 5, "position": [1, 2.25, -10], "scale": [2, 2, 1], "rotation": 33.3,
       "children": [
        {"name": "Car", "components": [
          {"type": "Probe", "count": -7, "small": 255, "big": -9000000000, "positive": 4000000000, "flag": true,
           "speed": 0.1, "label": "Main \"Menu\"", "offset": [1.5, -2], "target": [0.3, 2, 3], "tint": [1, 0.7, 0, 1],
           "paint": [255, 128, 0, 10], "mood": "Angry", "steps": [3, 1, 2], "words": ["a", "b"], "enabled": false},
          {"type": "SubProbe", "extra": 4, "mood": 1}
        ]},
        {"name": "Tire", "active": false, "children": [{"name": "Tire"}]}
      ]},
      {"name": "Links", "components": [
        {"type": "Linker", "target": "World/Tire/Tire", "probe": "World/Car",
         "anyBehaviour": {"object": "World/Car", "type": "SubProbe"},
         "items": ["World", "World/Car", null, "Links"], "probes": ["World/Car", {"object": "World/Car", "type": "SubProbe"}],
         "note": "notes/a.txt@64x32", "notes": ["notes/a.txt", null], "sheet": "#cover"}
      ]}
    ]
  })";
  DataFixture first;
  ASSERT_TRUE(first.load(source)) << first.firstError();
  std::vector<Object*> roots;
  // These pointers belong to first's scene, so first has to live until expectSameObject has run,
  // after second is loaded.
  for (auto& r : first.loader.roots()) roots.push_back(r.get());
  std::vector<std::string> problems;
  nlohmann::ordered_json written = engine::writeScene(roots, &problems);
  // The message is evaluated only on failure, when problems has an entry, so front() is valid.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // writeScene is given only objects, and "#cover" can be resolved on loading only if the text
  // declares that sheet.
  written["sheets"] = nlohmann::ordered_json::parse(R"({"cover": {"title": "Cover", "cover": "notes/b.txt"}})");
  std::string text = engine::formatScene(written);

  DataFixture second;
  ASSERT_TRUE(second.load(text)) << second.firstError() << "\n" << text;
  ASSERT_EQ(second.loader.roots().size(), roots.size());
  fieldsCompared = 0;
  for (size_t i = 0; i < roots.size(); ++i) expectSameObject(*roots[i], *second.loader.roots()[i]);
  // Guards against passing with nothing compared. The source sets 14 fields on the Probe besides
  // enabled, and 8 on the Linker; a list counts once.
  EXPECT_GT(fieldsCompared, 20);

  // The plain-path form is kept where it means the same thing, and numbers stay short.
  EXPECT_NE(text.find("\"probe\": \"World/Car\""), std::string::npos) << text;
  // The comma matters: the float 0.1 widened to double would print as 0.10000000149011612.
  EXPECT_NE(text.find("\"speed\": 0.1,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"position\": [1, 2.25, -10]"), std::string::npos) << text;
  // Writing the reloaded scene gives the same text.
  std::vector<Object*> again;
  for (auto& r : second.loader.roots()) again.push_back(r.get());
  nlohmann::ordered_json rewritten = engine::writeScene(again);
  // ordered_json keeps insertion order, so the sheets must be added at the same point as in the
  // first pass for the texts to match.
  rewritten["sheets"] = written["sheets"];
  EXPECT_EQ(engine::formatScene(rewritten), text);
}

TEST(SceneRoundTrip, SiblingsSharingANameAreToldApartByTheirIds) {
  const char* source = R"({"objects": [
      {"name": "Car", "children": [{"name": "Tire", "id": "Rear"}, {"name": "Tire", "id": "Front"}]},
      {"name": "Links", "components": [{"type": "Linker", "target": "Car/Front"}]}
    ]})";
  DataFixture first;
  ASSERT_TRUE(first.load(source)) << first.firstError();
  Object* car = first.loader.roots()[0].get();
  ASSERT_EQ(car->childCount(), 2);
  EXPECT_EQ(car->child(0)->name(), "Tire");
  EXPECT_EQ(car->child(1)->name(), "Tire");
  auto* linker = first.loader.roots()[1]->getComponent<Linker>();
  // "Front" is an id, used in the path where a name would stand; "Car/Tire" would fit both
  // children.
  EXPECT_EQ(linker->target.get(), car->child(1));

  // Written back, the second "Tire" carries an id of its own and the reference follows it.
  std::vector<Object*> roots;
  for (auto& r : first.loader.roots()) roots.push_back(r.get());
  std::vector<std::string> problems;
  std::string text = engine::formatScene(engine::writeScene(roots, &problems));
  EXPECT_TRUE(problems.empty());
  DataFixture second;
  ASSERT_TRUE(second.load(text)) << second.firstError() << "\n" << text;
  Object* again = second.loader.roots()[0].get();
  EXPECT_EQ(again->child(1)->name(), "Tire");
  EXPECT_EQ(second.loader.roots()[1]->getComponent<Linker>()->target.get(), again->child(1)) << text;
}

TEST(SceneRoundTrip, ReferencesOutsideTheWrittenObjectsAreReported) {
  DataFixture fx;
  ASSERT_TRUE(fx.load(R"({"objects": [{"name": "A", "components": [{"type": "Linker", "target": "B"}]}, {"name": "B"}]})"));
  std::vector<std::string> problems;
  // Only A is passed, so B exists in the world but lies outside what is written.
  auto j = engine::writeScene({fx.loader.roots()[0].get()}, &problems);
  // Exactly one entry: the Linker's other references are unset, and that is not reported.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "\"A\", Linker.target: refers to \"B\", outside the written objects");
  EXPECT_TRUE(j["objects"][0]["components"][0]["target"].is_null());
}

}  // namespace
}  // namespace datatest
