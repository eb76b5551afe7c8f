// A valid scene: hierarchy, transforms, plain values, references and lists of references,
// declared and file assets, settings applied, and the objects' steps run once the load ends.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "engine/core/Object.h"

namespace datatest {
namespace {

using engine::Object;

// Feeds scene JSON through a DataFixture and checks the objects it produces. The first two tests
// load kScene, the third uses two small scenes of its own. Checks start at loader.roots(), which
// follows the order of "objects", so index 0 is World and index 1 is Links, and go down through
// children and components by position. Reordering kScene therefore means changing the indices in
// the tests. Failed loads are read through firstError().
const char* kScene = R"({
  "//": "designers' notes are ignored",
  "testLayers": ["Default", "Drag"],
  "sheets": {"cover": {"title": "Cover", "cover": "notes/b.txt"}},
  "objects": [
    {"name": "World", "tag": "MainCamera", "layer": 5, "position": [1, 2], "scale": [2, 2, 1], "rotation": 90,
     "children": [
      {"name": "Car", "components": [
        {"type": "Probe", "//": "first Probe", "count": -7, "small": 255, "big": 9000000000, "positive": 4000000000,
         "flag": true, "speed": 0.1, "label": "Main Menu", "offset": [1.5, -2], "target": [1, 2, 3],
         "tint": [1, 0.5, 0, 1], "paint": [255, 128, 0, 10], "mood": "Angry", "steps": [3, 1, 2], "words": ["a", "b"],
         "enabled": false},
        {"type": "SubProbe", "extra": 4, "mood": 1}
      ]},
      {"name": "Tire", "active": false, "children": [{"name": "Tire"}]}
    ]},
    {"name": "Links", "components": [
      {"type": "Linker", "target": "World/Tire/Tire", "probe": "World/Car", "anyBehaviour": {"object": "World/Car", "type": "SubProbe"},
       "items": ["World", "World/Car", null, "Links"],
       "probes": ["World/Car", {"object": "World/Car", "type": "SubProbe"}],
       "note": "notes/a.txt@64x32", "notes": ["notes/a.txt", "notes/a.txt@64x32", null], "sheet": "#cover"}
    ]}
  ]
})";

TEST(SceneReferences, EveryValueAndReferenceIsFilled) {
  DataFixture fx;
  // Cleared so that the names compared below can only come from this load.
  appliedLayers.clear();
  ASSERT_TRUE(fx.load(kScene)) << fx.firstError();
  EXPECT_EQ(appliedLayers, (std::vector<std::string>{"Default", "Drag"}));
  ASSERT_EQ(fx.loader.roots().size(), 2u);
  Object* world = fx.loader.roots()[0].get();
  Object* links = fx.loader.roots()[1].get();
  ASSERT_TRUE(world && links);

  EXPECT_EQ(world->name(), "World");
  EXPECT_EQ(world->tag, "MainCamera");
  EXPECT_EQ(world->layer, 5);
  // The scene gives two numbers, [1, 2], and the missing z becomes 0.
  EXPECT_EQ(world->transform().localPosition(), (engine::Vec3{1, 2, 0}));
  EXPECT_EQ(world->transform().localScale(), (engine::Vec3{2, 2, 1}));
  EXPECT_EQ(world->transform().localRotation(), 90.0f);
  ASSERT_EQ(world->childCount(), 2);
  Object* car = world->child(0);
  Object* tire = world->child(1);
  EXPECT_EQ(car->name(), "Car");
  EXPECT_FALSE(tire->activeSelf());
  ASSERT_EQ(tire->childCount(), 1);
  Object* inner = tire->child(0);

  // The SubProbe also counts as a Probe, so both components come back, in the order the scene
  // lists them.
  auto probes = car->getComponents<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  Probe* p = probes[0];
  auto* sub = dynamic_cast<SubProbe*>(probes[1]);
  ASSERT_TRUE(sub);
  EXPECT_EQ(p->count, -7);
  EXPECT_EQ(p->small, 255);
  // 9000000000 needs more than 32 bits. 4000000000 on the next line fits 32 bits only when
  // unsigned, being above 2147483647. Reading either through a plain int would change it.
  EXPECT_EQ(p->big, 9000000000LL);
  EXPECT_EQ(p->positive, 4000000000u);
  EXPECT_TRUE(p->flag);
  EXPECT_FLOAT_EQ(p->speed, 0.1f);
  EXPECT_EQ(p->label, "Main Menu");
  EXPECT_EQ(p->offset, (engine::Vec2{1.5f, -2}));
  EXPECT_EQ(p->target, (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(p->tint, (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(p->paint, (engine::Color32{255, 128, 0, 10}));
  // An enum can be given by name, as here, or by number: the SubProbe's mood of 1 comes out as
  // Busy.
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->steps, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(p->enabled());
  EXPECT_EQ(sub->extra, 4);
  EXPECT_EQ(sub->mood, Mood::Busy);
  EXPECT_EQ(sub->label, "none") << "unset fields keep their defaults";

  auto* l = links->getComponent<Linker>();
  ASSERT_TRUE(l);
  // "World/Tire/Tire" must reach the inner Tire, not its parent of the same name.
  EXPECT_EQ(l->target.get(), inner) << "paths follow names, even repeated ones at other depths";
  EXPECT_EQ(l->probe.get(), p) << "a plain path picks the first component that fits";
  // The object form with a "type" reaches the second component on World/Car, which the plain path
  // to the same object would pass over for the first.
  EXPECT_EQ(l->anyBehaviour.get(), sub);
  ASSERT_EQ(l->items.size(), 4u);
  EXPECT_EQ(l->items[0].get(), world);
  EXPECT_EQ(l->items[1].get(), car);
  // A null entry keeps its place as an empty reference, so "Links" stays at index 3.
  EXPECT_EQ(l->items[2].get(), nullptr);
  EXPECT_EQ(l->items[3].get(), links);
  ASSERT_EQ(l->probes.size(), 2u);
  EXPECT_EQ(l->probes[0].get(), p);
  EXPECT_EQ(l->probes[1].get(), sub);

  ASSERT_TRUE(l->note);
  EXPECT_EQ(l->note->text, "alpha");
  // The "@64x32" suffix supplies width and height, and it stays in the asset's name.
  EXPECT_EQ(l->note->width, 64);
  EXPECT_EQ(l->note->height, 32);
  EXPECT_EQ(l->note->name, "notes/a.txt@64x32");
  ASSERT_EQ(l->notes.size(), 3u);
  EXPECT_EQ(l->notes[1], l->note) << "one file at one size loads once";
  EXPECT_NE(l->notes[0], l->note) << "each raster size is its own asset";
  EXPECT_EQ(l->notes[2], nullptr);
  ASSERT_TRUE(l->sheet);
  EXPECT_EQ(l->sheet->title, "Cover");
  EXPECT_EQ(l->sheet->name, "#cover");
  ASSERT_TRUE(l->sheet->cover);
  EXPECT_EQ(l->sheet->cover->text, "beta");
  // Three file assets: notes/a.txt, notes/a.txt@64x32 and notes/b.txt. The declared sheet "#cover"
  // is not counted.
  EXPECT_EQ(fx.world().service<engine::AssetCache>().size(), 3u);

  // The scene's steps ran when the load ended: enabled behaviours on active objects are created.
  EXPECT_TRUE(sub->created());
  EXPECT_TRUE(l->created());
}

TEST(SceneReferences, DeclaredAssetsAreNewForEachLoad) {
  // Each scene gets its own instances (a paint canvas swaps the texture in its own material).
  DataFixture a, b;
  // Both fixtures stay alive until the sheets are compared. If one were gone, the other's sheet
  // could occupy the same address and look like the same instance.
  ASSERT_TRUE(a.load(kScene)) << a.firstError();
  ASSERT_TRUE(b.load(kScene)) << b.firstError();
  auto* la = a.loader.roots()[1]->getComponent<Linker>();
  auto* lb = b.loader.roots()[1]->getComponent<Linker>();
  EXPECT_NE(la->sheet, lb->sheet);
}

TEST(SceneReferences, ReferencesReachOnlyThisScene) {
  // An object of an earlier scene with the same path is not a target.
  DataFixture fx;
  // Old has to be loaded, or the failure below would not show that an earlier scene's objects are
  // left out of the search.
  ASSERT_TRUE(fx.load(R"({"objects": [{"name": "Old"}]})"));
  EXPECT_FALSE(fx.load(R"({"objects": [{"name": "New", "components": [{"type": "Linker", "target": "Old"}]}]})"));
  EXPECT_EQ(fx.firstError(), "scenes/Test.json: object \"New\", component Linker, field \"target\": no object at \"Old\" in this scene");
  // The one object is Old: the failed load left no half-built New in the world.
  EXPECT_EQ(fx.world().allObjects().size(), 1u);
}

}  // namespace
}  // namespace datatest
