// Broken scene files: each gives one clear message naming the file, the object path and the
// field, and leaves nothing in the world.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "engine/data/SceneLibrary.h"

namespace datatest {
namespace {

// A scene of three objects around which the cases put one fault.
std::string scene(const std::string& carComponents, const std::string& extraTop = "",
                  const std::string& extraObjects = "") {
  // The pieces are pasted in as they stand, so each brings its own commas: extraTop ends with one,
  // as in "objets": [], and extraObjects begins with one. With both left empty the text is still
  // valid JSON. Object L carries a Linker and no Probe, which gives the reference cases a target
  // that exists but is of the wrong type.
  return "{" + extraTop + R"("objects": [
    {"name": "World", "children": [
      {"name": "Car", "components": [)" + carComponents + R"(]},
      {"name": "L", "components": [{"type": "Linker"}]}
    ]})" + extraObjects + "]}";
}

// One row of the tables below, shared by the test of single faults and the test of deep nesting.
struct Case {
  // Goes to SCOPED_TRACE, so a failing row can be told from its neighbours.
  const char* what;
  std::string text;
  // Compared whole with the first error, not searched for in it, so a change of wording in the
  // loader has to be made here too.
  std::string message;
};

TEST(SceneErrors, EachBrokenFileGivesItsMessage) {
  const std::string F = "scenes/Test.json: ";
  // For faults inside a component of Car, where the place goes on after a comma. A fault of the
  // object itself ends its place with a colon instead, so the unknown component type row spells
  // its prefix out.
  const std::string car = "object \"World/Car\", ";
  const std::vector<Case> cases = {
      {"malformed JSON", "{\n  \"objects\": [\n    {\"name\": \"A\" \"x\"}\n  ]\n}",
       F + "line 3, column 20: malformed JSON: syntax error while parsing object - unexpected string literal; expected '}'"},
      {"truncated JSON", "{\"objects\": [",
       F + "line 1, column 14: malformed JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"number too large for a double", "{\"objects\": [], \"x\": 1E400}",
       F + "malformed JSON: number overflow parsing '1E400'"},
      {"not an object", "[1, 2]", F + "a scene file holds a JSON object, got an array [1,2]"},
      {"no objects", "{}", F + "a scene needs an \"objects\" array"},
      {"unknown top-level key", scene("", R"("objets": [], )"),
       F + "unknown top-level key \"objets\" (known: materials, meshes, objects, sheets, sortingLayers, sprites, testLayers)"},
      {"object without a name", scene("", "", R"(, {"tag": "x"})"),
       F + "objects: an object needs a \"name\" (a non-empty string)"},
      {"unknown object key", scene("", "", R"(, {"name": "B", "colour": 1})"),
       F + "object \"B\": unknown key \"colour\" (objects have name, id, active, layer, tag, position, scale, rotation, components, children)"},
      {"unknown component type", scene(R"({"type": "Nope"})"), F + "object \"World/Car\": unknown component type \"Nope\""},
      {"abstract type", scene(R"({"type": "Shape"})"),
       F + car + "component Shape: this component type cannot be created from a scene"},
      {"unknown field", scene(R"({"type": "SubProbe", "sped": 2})"),
       F + car + "component SubProbe, field \"sped\": unknown field (fields: extra, flag, count, small, big, positive, speed, label, offset, target, tint, paint, mood, steps, words, enabled)"},
      {"string for a number", scene(R"({"type": "Probe", "count": "3"})"),
       F + car + "component Probe, field \"count\": expected a whole number from -2147483648 to 2147483647, got the string \"3\""},
      {"fraction for an integer", scene(R"({"type": "Probe", "count": 3.5})"),
       F + car + "component Probe, field \"count\": expected a whole number from -2147483648 to 2147483647, got the number 3.5"},
      {"byte out of range", scene(R"({"type": "Probe", "small": 300})"),
       F + car + "component Probe, field \"small\": expected a whole number from 0 to 255, got the number 300"},
      {"negative unsigned", scene(R"({"type": "Probe", "positive": -1})"),
       F + car + "component Probe, field \"positive\": expected a whole number from 0 to 4294967295, got the number -1"},
      {"number for a bool", scene(R"({"type": "Probe", "flag": 1})"),
       F + car + "component Probe, field \"flag\": expected true or false, got the number 1"},
      {"short colour", scene(R"({"type": "Probe", "tint": [1, 0, 0]})"),
       F + car + "component Probe, field \"tint\": expected [r, g, b, a] numbers from 0 to 1, got an array [1,0,0]"},
      {"colour32 out of range", scene(R"({"type": "Probe", "paint": [256, 0, 0, 0]})"),
       F + car + "component Probe, field \"paint\": expected [r, g, b, a] whole numbers from 0 to 255, got an array [256,0,0,0]"},
      {"unknown enum name", scene(R"({"type": "Probe", "mood": "Happy"})"),
       F + car + "component Probe, field \"mood\": expected one of \"Calm\", \"Busy\", \"Angry\" (or its number), got the string \"Happy\""},
      {"enum number out of range", scene(R"({"type": "Probe", "mood": 3})"),
       F + car + "component Probe, field \"mood\": expected one of \"Calm\", \"Busy\", \"Angry\" (or its number), got the number 3"},
      {"bad list element", scene(R"({"type": "Probe", "steps": [1, "x"]})"),
       F + car + "component Probe, field \"steps\"[1]: expected a whole number from -2147483648 to 2147483647, got the string \"x\""},
      {"list field given a number", scene(R"({"type": "Probe", "words": 3})"),
       F + car + "component Probe, field \"words\": expected an array, got the number 3"},
      {"layer out of range", scene("", "", R"(, {"name": "B", "layer": 40})"),
       F + "object \"B\", field \"layer\": expected a whole number from 0 to 31, got the number 40"},
      {"short position", scene("", "", R"(, {"name": "B", "position": [1]})"),
       F + "object \"B\", field \"position\": expected [x, y] or [x, y, z] numbers, got an array [1]"},
      {"duplicate path", scene("", "", R"(, {"name": "World"})"),
       F + "object \"World\": duplicate path: another object at \"World\""},
      {"an id taken by a sibling", scene("", "", R"(, {"name": "Other", "id": "World"})"),
       F + "object \"World\": duplicate path: another object at \"World\""},
      {"an id that is no string", scene("", "", R"(, {"name": "A", "id": 3})"),
       F + "object \"A\", field \"id\": expected a non-empty string, got the number 3"},
      {"slash in a name", scene("", "", R"(, {"name": "a/b"})"),
       F + "object \"a/b\": object names cannot contain '/' (paths use it)"},
      {"missing object", scene(R"({"type": "Linker", "target": "World/Nope"})"),
       F + car + "component Linker, field \"target\": no object at \"World/Nope\" in this scene"},
      {"missing object in a list", scene(R"({"type": "Linker", "items": ["World", "Nope"]})"),
       F + car + "component Linker, field \"items\"[1]: no object at \"Nope\" in this scene"},
      {"object without that component", scene(R"({"type": "Linker", "probe": "World"})"),
       F + car + "component Linker, field \"probe\": object \"World\" has no Probe"},
      {"unknown type in a reference", scene(R"({"type": "Linker", "probe": {"object": "World/L", "type": "Bogus"}})"),
       F + car + "component Linker, field \"probe\": unknown component type \"Bogus\""},
      {"reference of the wrong type", scene(R"({"type": "Linker", "probes": [{"object": "World/L", "type": "Linker"}]})"),
       F + car + "component Linker, field \"probes\"[0]: the Linker on \"World/L\" is not a Probe"},
      {"missing asset file", scene(R"({"type": "Linker", "note": "notes/zzz.txt"})"),
       F + car + "component Linker, field \"note\": missing asset file 'notes/zzz.txt'"},
      {"asset outside the root", scene(R"({"type": "Linker", "notes": ["notes/a.txt", "../secret.txt"]})"),
       F + car + "component Linker, field \"notes\"[1]: '../secret.txt': path leaves the assets root ('..')"},
      {"absolute asset path", scene(R"({"type": "Linker", "note": "/etc/passwd"})"),
       F + car + "component Linker, field \"note\": '/etc/passwd': absolute paths are not allowed; write the path under the assets root"},
      {"asset that fails to load", scene(R"({"type": "Linker", "note": "notes/broken.txt"})"),
       F + car + "component Linker, field \"note\": cannot load Note 'notes/broken.txt': the note says it is broken"},
      {"bad raster size", scene(R"({"type": "Linker", "note": "notes/a.txt@0x5"})"),
       F + car + "component Linker, field \"note\": 'notes/a.txt@0x5': bad raster size '@0x5' (write @WIDTHxHEIGHT, 1 to 16384 pixels)"},
      {"undeclared asset", scene(R"({"type": "Linker", "sheet": "#nope"})"),
       F + car + "component Linker, field \"sheet\": no asset \"#nope\" is declared in this scene"},
      {"declared asset of another kind", scene(R"({"type": "Linker", "note": "#s"})", R"("sheets": {"s": {"title": "T"}}, )"),
       F + car + "component Linker, field \"note\": \"#s\" is not a Note"},
      {"broken declaration", scene("", R"("sheets": {"s": {}}, )"),
       F + "sheets \"s\", field \"title\": a sheet needs a title"},
      {"declaration with a missing file", scene("", R"("sheets": {"s": {"title": "T", "cover": "notes/none.txt"}}, )"),
       F + "sheets \"s\", field \"cover\": missing asset file 'notes/none.txt'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world and loader for each row, so errors or objects of one row cannot reach the checks
    // of the next.
    DataFixture fx;
    appliedLayers.clear();
    EXPECT_FALSE(fx.load(c.text));
    // Stops the test here when there is no error, since firstError and errors().back() below need
    // at least one.
    ASSERT_FALSE(fx.loader.errors().empty());
    EXPECT_EQ(fx.firstError(), c.message);
    // One fault has to give one message. A second one would mean that the first fault set off
    // another further on, and the text printed is that last message.
    EXPECT_EQ(fx.loader.errors().size(), 1u) << "extra: " << fx.loader.errors().back();
    // World and L are sound in most rows and only Car or an added object is at fault, yet a scene
    // is loaded whole or not at all.
    EXPECT_TRUE(fx.world().allObjects().empty()) << "a failed load left objects behind";
    // The loader's own list has to be empty as well, or a caller going through roots() would be
    // handed objects of a scene that failed.
    EXPECT_TRUE(fx.loader.roots().empty());
  }
}

TEST(SceneErrors, EveryErrorIsReportedAndSettingsAreNotApplied) {
  DataFixture fx;
  appliedLayers.clear();
  // Four separate faults: a string for count, a string for speed, the unknown type Nope, and a
  // second object at "World". The testLayers setting beside them is valid, so only the failure of
  // the rest can keep it from being applied.
  std::string text = scene(R"({"type": "Probe", "count": "x", "speed": "fast"}, {"type": "Nope"})",
                           R"("testLayers": ["Drag"], )", R"(, {"name": "World"})");
  EXPECT_FALSE(fx.load(text));
  // The loader goes on after a fault, even to the next field of the same component, so one run
  // shows an author the whole list.
  EXPECT_EQ(fx.loader.errors().size(), 4u);
  // appliedLayers was emptied before the load because it lives outside the fixture and could still
  // hold what another test left there.
  EXPECT_TRUE(appliedLayers.empty());
  EXPECT_TRUE(fx.world().allObjects().empty());
}

TEST(SceneErrors, NestingDeeperThanTheLimitIsAnError) {
  DataFixture fx;
  std::string text = "{\"objects\": [";
  // Five objects past the limit. With the 64 that the message names this makes 69 objects, each
  // adding two levels of JSON, its braces and its children array. Together with the file's object
  // and the objects array that is 140 levels, well under the 256 allowed for values, so it is the
  // limit on objects that is met here.
  int depth = engine::SceneLoader::kMaxDepth + 5;
  // The same name can be used throughout because each object is the child of the one before: the
  // paths are n, n/n and so on, and none is a duplicate.
  for (int i = 0; i < depth; ++i) text += "{\"name\": \"n\", \"children\": [";
  for (int i = 0; i < depth; ++i) text += "]}";
  text += "]}";
  EXPECT_FALSE(fx.load(text));
  ASSERT_EQ(fx.loader.errors().size(), 1u);
  // Only a part is compared, which leaves the place named in front of it open.
  EXPECT_NE(fx.firstError().find("objects nested deeper than 64 levels"), std::string::npos) << fx.firstError();
  EXPECT_TRUE(fx.world().allObjects().empty());
}

// Values nested far deeper than any scene, at each place a value can sit: each is refused with
// the place it was found in, and none runs the loader out of stack (150,000 levels is about
// what crashed it in a 340 KiB file).
TEST(SceneErrors, ValuesNestedTooDeepAreRefusedWherever) {
  const int deep = 150000;
  // nest(3) gives [[[]]]. The brackets balance, so the text is valid JSON and its depth is the
  // only thing wrong with it.
  auto nest = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
  const std::string v = nest(deep);
  const std::string F = "scenes/Test.json: ";
  const std::string said = "values nested deeper than 256 levels";
  const std::string car = "object \"World/Car\", ";
  // The rows differ in how much of the place is known when the deep value is met. A field written
  // before the component's type is reported under the component's index, [0]. A whole file or
  // objects array that is too deep has only the file's name in front of the message.
  const std::vector<Case> cases = {
      {"reference field", scene(R"({"type": "Linker", "target": )" + v + "}"), F + car + "component Linker, field \"target\": " + said},
      {"component reference in a list", scene(R"({"type": "Linker", "probes": )" + v + "}"),
       F + car + "component Linker, field \"probes\": " + said},
      {"number field", scene(R"({"type": "Probe", "count": )" + v + "}"), F + car + "component Probe, field \"count\": " + said},
      {"enum field", scene(R"({"type": "Probe", "mood": )" + v + "}"), F + car + "component Probe, field \"mood\": " + said},
      {"bool field", scene(R"({"type": "Probe", "flag": )" + v + "}"), F + car + "component Probe, field \"flag\": " + said},
      {"a field before the type", scene(R"({"flag": )" + v + R"(, "type": "Probe"})"),
       F + car + "component [0], field \"flag\": " + said},
      {"position", scene("", "", R"(, {"name": "B", "position": )" + v + "}"), F + "object \"B\", field \"position\": " + said},
      {"comment in an object", scene("", "", R"(, {"name": "B", "//": )" + v + "}"), F + "object \"B\", field \"//\": " + said},
      {"comment at the top", scene("", R"("//": )" + v + ", "), F + "field \"//\": " + said},
      {"declaration", scene("", R"("sheets": {"s": )" + v + "}, "), F + "field \"sheets\": " + said},
      {"the whole file", v, F + said},
      {"the objects array", "{\"objects\": " + v + "}", F + said},
      {"objects inside objects", [&] {
         // The id comes before the deep value and the name "b" after it. The expected message says
         // "B", so the object is named by its id.
         std::string t = R"({"objects": [{"name": "A"}, {"id": "B", "note": )";
         // Levels made of objects instead of arrays, since the limit has to count both kinds of
         // bracket.
         for (int i = 0; i < deep; ++i) t += "{\"x\": ";
         // The innermost value is 1, and as many braces close as were opened. The name is then
         // added to the outer object, which keeps the text after the deep value well formed.
         return t + "1" + std::string(deep, '}') + R"(, "name": "b"}]})";
       }(),
       F + "object \"B\", field \"note\": " + said},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFixture fx;
    EXPECT_FALSE(fx.load(c.text));
    EXPECT_EQ(fx.firstError(), c.message);
    // One message for the whole value, not one for each level beyond the limit.
    EXPECT_EQ(fx.loader.errors().size(), 1u);
    EXPECT_TRUE(fx.world().allObjects().empty());
  }
}

TEST(SceneErrors, NestingAtTheLimitIsReadAsAnOrdinaryValue) {
  // Just inside the limit the value is parsed and then refused for what it is.
  DataFixture fx;
  // Seven levels lie around the value: the file's object, the objects array, World, its children
  // array, Car, its components array and the Linker. With the limit at 256 this gives 248 arrays,
  // and 7 + 248 = 255, one level to spare. Adding a level to scene() changes this sum.
  int inside = engine::SceneLoader::kMaxNesting - 8;
  EXPECT_FALSE(fx.load(scene(R"({"type": "Linker", "target": )" + std::string(inside, '[') + std::string(inside, ']') + "}")));
  // The outermost array holds a single item, the next array, hence the count of 1. The message
  // gives this count and does not print the value itself.
  EXPECT_EQ(fx.firstError(), "scenes/Test.json: object \"World/Car\", component Linker, field \"target\": expected an "
                             "object path, got an array of 1 items");
}

// At the limit itself, counting the file's own object: one more level is refused, also where
// brackets inside strings (which do not nest) push the count of brackets far past it.
TEST(SceneErrors, TheNestingLimitIsExact) {
  const int limit = engine::SceneLoader::kMaxNesting;
  auto comment = [](int levels) {  // the file's object and `levels` - 1 arrays in its comment
    // For 256 levels this writes 255 arrays inside the file's object. The name holds an escaped
    // quote between its brackets, so a count that took that quote for the end of the string would
    // go on to count the four braces after it.
    return R"({"//": )" + std::string(levels - 1, '[') + std::string(levels - 1, ']') +
           R"(, "objects": [{"name": "[[[[\"{{{{"}]})";
  };
  DataFixture at;
  // Besides the limit, this shows that a "//" key at the top is accepted as a comment whatever
  // value it holds.
  EXPECT_TRUE(at.load(comment(limit))) << at.firstError();
  DataFixture over;
  // One array more, 257 levels with the file's object, is enough to refuse the file, although the
  // value sits in a comment.
  EXPECT_FALSE(over.load(comment(limit + 1)));
  EXPECT_EQ(over.firstError(), "scenes/Test.json: field \"//\": values nested deeper than 256 levels");
}

TEST(SceneErrors, AFailedSceneFromTheLibraryIsLoggedAndNotLoaded) {
  // Through the world's scene provider: the errors go to the log, the scene is not active.
  TempRoot root("lib");
  // The scene's name is the file's name without its extension, and the space in it has to come
  // through unchanged.
  root.write("scenes/Main Menu.json", scene(R"({"type": "Probe", "count": "x"})"));
  testkit::TestWorld tw;
  // Both lines are announced before the load that writes them: one for the fault itself, one for
  // the scene as a whole.
  tw.expectLog("field \"count\": expected a whole number");
  tw.expectLog("Scene 'Main Menu' failed to load");
  tw.world().service<engine::SceneLibrary>().install(root.path());
  // Without this check the false below could just as well mean that the library does not know the
  // scene.
  ASSERT_TRUE(tw.world().sceneExists("Main Menu"));
  EXPECT_FALSE(tw.world().loadSceneNow("Main Menu"));
  // The message names the file that was read from the library, where the other tests see
  // scenes/Test.json.
  EXPECT_TRUE(tw.log().contains("scenes/Main Menu.json: object \"World/Car\", component Probe, field \"count\": expected a "
                                "whole number from -2147483648 to 2147483647, got the string \"x\""));
  EXPECT_TRUE(tw.world().allObjects().empty());
  // Says only that the failed scene did not become the active one, not which scene is active
  // instead.
  EXPECT_NE(tw.world().activeSceneName(), "Main Menu");
}

}  // namespace
}  // namespace datatest
