// The loading screen's work: the vector art a scene starts with handed to the rasterising threads
// before the scene loads, taken by its textures at the load, so that the scene's first frame
// decodes nothing; art of objects that start switched off waits for them (kept out of memory
// until then), unless the scene's start is known to switch them on (a chooser names them), and
// without a render device no art is decoded that only drawing would need. Finished art becomes
// textures frame by frame before the load.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "DataFixture.h"
#include "engine/core/Object.h"
#include "engine/data/SafePath.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/ArtPrefetch.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace datatest {
namespace {

// A red picture 40 by 20. The scenes ask for it at other sizes (80x40, 20x10), and its red is what
// the pixel checks look for as Color32{255, 0, 0, 255}.
const char* const kBox =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect width=\"40\" height=\"20\" "
    "fill=\"#ff0000\"/></svg>";

// The prefetched art and the texture cache are reached through static calls, not through the
// fixture's world, so they outlive a test. SetUp and TearDown both empty them; art left by an
// earlier test would make the hand-over counts below come out lower.
class ArtPrefetchScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::Texture::clearLoadCache();
    engine::ArtPrefetch::forget();
    fx.tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    fx.root.write("art/box.svg", kBox);
    fx.root.write("art/other.svg", kBox);
    fx.root.write("art/late.svg", kBox);
    // Four sprites on three files. A and C name the same file at the same size, B goes through a
    // declared sprite, and D sits under a switched-off parent. So the art needed at the start is
    // two pieces: box at 80x40 and other at 20x10.
    fx.root.write("scenes/Next.json", R"({
      "sprites": {"other": {"texture": "art/other.svg@20x10", "pixelsPerUnit": 100}},
      "objects": [
      {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "art/box.svg@80x40"}]},
      {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "#other"}]},
      {"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "art/box.svg@80x40"}]},
      {"name": "Later", "active": false, "children": [
        {"name": "D", "components": [{"type": "SpriteRenderer", "sprite": "art/late.svg@30x30"}]}]}]})");
    fx.world().service<engine::SceneLibrary>().install(fx.root.path());
  }
  void TearDown() override {
    engine::ArtPrefetch::forget();
    engine::Texture::clearLoadCache();
  }
  // Prefetched art is looked up by resolved path and size, so the tests need the path that
  // resolveUnderRoot gives, not the relative one written in the scene.
  std::string file(const char* relative) {
    std::string out, why;
    EXPECT_TRUE(engine::resolveUnderRoot(fx.root.path(), relative, out, why)) << why;
    return out;
  }
  // Gives null when the object, its renderer, its sprite or the texture is missing, so callers
  // assert on it before they use it. Were two objects to share a name, the last one listed would
  // be taken.
  engine::Texture* textureOf(const char* object) {
    engine::Object* o = nullptr;
    for (engine::Object* each : fx.world().allObjects())  // switched-off ones too
      if (each->name() == object) o = each;
    auto* sr = o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
    return sr && sr->sprite ? sr->sprite->texture.get() : nullptr;
  }
  DataFixture fx;
};

}  // namespace

TEST_F(ArtPrefetchScene, TheNextScenesArtIsRasterisedBeforeItsLoadAndItsFirstFrameDecodesNothing) {
  std::string err;
  std::shared_ptr<engine::RenderDevice> dev = engine::SdlRenderDevice::offscreen(320, 200, err);
  ASSERT_NE(dev, nullptr) << err;
  // The device has to be set before prefetchArt is called: without one it hands over nothing, as
  // WithoutARenderDeviceNoArtIsDecoded shows.
  fx.tw.platform().setRenderDevice(dev);
  auto& scenes = fx.world().service<engine::SceneLibrary>();

  // done() is a running count that goes on across tests, so only its growth from here means
  // anything.
  const long before = engine::ArtPrefetch::done();
  EXPECT_EQ(scenes.prefetchArt("Next"), 2) << "two pieces of art, one named twice, one declared, one switched off";
  EXPECT_EQ(scenes.prefetchArt("Next"), 0) << "handed over once";
  // Nothing has waited for the threads yet, so has() must be true for art that is handed over,
  // whether or not it is finished.
  EXPECT_TRUE(engine::ArtPrefetch::has(file("art/box.svg"), 80, 40));
  EXPECT_TRUE(engine::ArtPrefetch::has(file("art/other.svg"), 20, 10));
  // The load follows at once, perhaps while the threads are still at work. Either way the textures
  // must have their pictures when it returns, and the prefetched entries must be gone.
  ASSERT_TRUE(fx.world().loadSceneNow("Next"));
  EXPECT_FALSE(engine::ArtPrefetch::has(file("art/box.svg"), 80, 40)) << "taken by its texture";
  EXPECT_FALSE(engine::ArtPrefetch::has(file("art/other.svg"), 20, 10));
  for (const char* name : {"A", "B", "C"}) {
    engine::Texture* t = textureOf(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_FALSE(t->pendingDecode()) << name << ": its art came with the load";
  }
  // One texture serves both objects, since file and size are the same.
  EXPECT_EQ(textureOf("A"), textureOf("C"));
  // At most two, one for each piece of art; a third would mean that a picture was made again.
  EXPECT_LE(engine::ArtPrefetch::done() - before, 2) << "nothing rasterised twice";
  EXPECT_EQ(textureOf("A")->getPixels32()[0], (engine::Color32{255, 0, 0, 255})) << "the threads' picture is used";
  // The width comes from the @20x10 in the scene, not from the file's own 40x20.
  EXPECT_EQ(textureOf("B")->width(), 20);
  // D's art must be absent on both sides: not handed to the threads, and not decoded by its
  // texture at the load.
  EXPECT_FALSE(engine::ArtPrefetch::has(file("art/late.svg"), 30, 30));
  ASSERT_NE(textureOf("D"), nullptr);
  EXPECT_TRUE(textureOf("D")->pendingDecode()) << "switched off at the start: decoded when it is drawn";
  // Art already there is not handed over again.
  EXPECT_EQ(scenes.prefetchArt("Next"), 0);
}

// A window's first scene: its art goes to the threads before the world (and the window) is
// there, and the scene's load takes it.
TEST_F(ArtPrefetchScene, TheFirstScenesArtGoesToTheThreadsBeforeTheWorldIsThere) {
  // prefetchFirstArt is static and has no world to ask, so the assets root and the decoder are
  // passed in.
  auto decoder = std::make_shared<engine::SdlImageDecoder>();
  EXPECT_EQ(engine::SceneLibrary::prefetchFirstArt(fx.root.path(), "Next", decoder), 2)
      << "two pieces of art, one named twice, one declared, one switched off";
  EXPECT_EQ(engine::SceneLibrary::prefetchFirstArt(fx.root.path(), "Next", decoder), 0) << "handed over once";
  EXPECT_FALSE(engine::ArtPrefetch::has(file("art/late.svg"), 30, 30));
  // A scene that does not exist, a name that climbs out with "..", and an empty name each give 0
  // pieces.
  for (const char* name : {"Nowhere", "../scenes/Next", ""})
    EXPECT_EQ(engine::SceneLibrary::prefetchFirstArt(fx.root.path(), name, decoder), 0) << name;

  std::string err;
  std::shared_ptr<engine::RenderDevice> dev = engine::SdlRenderDevice::offscreen(320, 200, err);
  ASSERT_NE(dev, nullptr) << err;
  // The device comes only after the hand-over here: unlike prefetchArt, prefetchFirstArt does not
  // need one to hand art over.
  fx.tw.platform().setRenderDevice(dev);
  // Taken after the hand-over, so the threads may have finished none, one or both pieces by now.
  // The load can therefore add anything from 0 to 2 to the count.
  const long before = engine::ArtPrefetch::done();
  ASSERT_TRUE(fx.world().loadSceneNow("Next"));
  EXPECT_FALSE(engine::ArtPrefetch::has(file("art/box.svg"), 80, 40)) << "taken by its texture";
  EXPECT_FALSE(engine::ArtPrefetch::has(file("art/other.svg"), 20, 10));
  for (const char* name : {"A", "B", "C"}) {
    ASSERT_NE(textureOf(name), nullptr) << name;
    EXPECT_FALSE(textureOf(name)->pendingDecode()) << name;
  }
  EXPECT_LE(engine::ArtPrefetch::done() - before, 2) << "nothing rasterised again at the load";
  EXPECT_EQ(textureOf("A")->getPixels32()[0], (engine::Color32{255, 0, 0, 255})) << "the threads' picture is used";
}

TEST_F(ArtPrefetchScene, WithoutARenderDeviceNoArtIsDecoded) {
  auto& scenes = fx.world().service<engine::SceneLibrary>();
  EXPECT_EQ(scenes.prefetchArt("Next"), 0);
  ASSERT_TRUE(fx.world().loadSceneNow("Next"));
  ASSERT_NE(textureOf("A"), nullptr);
  EXPECT_TRUE(textureOf("A")->pendingDecode()) << "art nobody draws is never decoded";
  EXPECT_FALSE(engine::ArtPrefetch::has(file("art/box.svg"), 80, 40));
}

namespace {

// A car wash in small: a controller (a Linker) whose items are the cars, all switched off, one
// with a painting layer (a material, whose picture the layer reads even when nothing is drawn)
// that is switched off inside it too. The chooser picks `chosen`.
struct Wash {
  // Sets up everything but the render device and the prefetch, which each case chooses for itself
  // before loading the scene.
  explicit Wash(int pick) : chosen(pick) {
    engine::Texture::clearLoadCache();
    fx.tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    for (const char* art : {"art/car0.svg", "art/layer0.svg", "art/car1.svg"}) fx.root.write(art, kBox);
    fx.root.write("scenes/Wash.json", R"({"materials": {"layer0": {"textures": {"_MainTex": "art/layer0.svg@40x20"}}},
      "objects": [
      {"name": "Controller", "components": [{"type": "Linker", "items": ["Cars/Car 0", "Cars/Car 1"]}]},
      {"name": "Cars", "children": [
        {"name": "Car 0", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "art/car0.svg@40x20"}],
         "children": [{"name": "Layer", "active": false,
                       "components": [{"type": "MeshRenderer", "material": "#layer0"}]}]},
        {"name": "Car 1", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "art/car1.svg@40x20"}]}]}]})");
    fx.world().service<engine::SceneLibrary>().install(fx.root.path());
    // Registered by component type through a static call, and it captures this, so a Wash must
    // stay where it was built and the destructor has to take the hook out. It answers with the
    // paths of the objects the start will switch on: pick 1 gives "Cars/Car 1", while pick 7 is
    // outside the two items and gives none.
    engine::SceneLibrary::addArtAhead("Linker", [this](engine::World&, const nlohmann::json& fields) {
      const auto& items = fields["items"];
      return chosen >= 0 && chosen < static_cast<int>(items.size()) ? std::vector<std::string>{items[chosen]}
                                                                     : std::vector<std::string>{};
    });
  }
  ~Wash() {
    // Goes first, while chosen and fx still exist; a hook left behind would point at a destroyed
    // Wash.
    engine::SceneLibrary::addArtAhead("Linker", nullptr);
    engine::ArtPrefetch::forget();
    engine::Texture::clearLoadCache();
  }
  // Looks at the sprite's texture first and then at the material's _MainTex, which is the way
  // Layer is answered, as it has only a MeshRenderer. An unknown object counts as not decoded.
  bool decoded(const char* object) {
    for (engine::Object* o : fx.world().allObjects())
      if (o->name() == object) {
        if (auto* sr = o->getComponent<engine::SpriteRenderer>(); sr && sr->sprite) return !sr->sprite->texture->pendingDecode();
        if (auto* mr = o->getComponent<engine::MeshRenderer>(); mr && mr->material)
          return !mr->material->getTexture("_MainTex")->pendingDecode();
      }
    return false;
  }
  // Read when the hook is called, not when it is registered.
  int chosen;
  DataFixture fx;
};

}  // namespace

TEST(ChosenCar, TheCarTheSceneSwitchesOnComesWithTheLoadItsSwitchedOffLayersIncluded) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // handed is the count prefetchArt must return; the last three say whose art must be decoded once
  // the scene is loaded.
  struct Case {
    int chosen;
    bool device, loadingScreen;
    int handed;
    bool car0, layer0, car1;
  };
  // Car 0 drawn hands over its sprite and its layer, 2 pieces; car 1 has no layer, so 1. Undrawn,
  // car 0 hands over only the layer's picture, which is read even without drawing. With no loading
  // screen the load itself decodes the same two, and pick 7 names no car, so all the art waits.
  for (const Case& c : {Case{0, true, true, 2, true, true, false}, Case{1, true, true, 1, false, false, true},
                        Case{0, false, true, 1, false, true, false}, Case{0, true, false, 0, true, true, false},
                        Case{7, true, true, 0, false, false, false}}) {
    SCOPED_TRACE("car " + std::to_string(c.chosen) + (c.device ? " drawn" : " undrawn") +
                 (c.loadingScreen ? "" : ", no loading screen"));
    // A new Wash for each case starts with an empty texture cache and drops the hook and the
    // prefetched art at its end, so no case can profit from the one before.
    Wash wash(c.chosen);
    std::string err;
    if (c.device) wash.fx.tw.platform().setRenderDevice(engine::SdlRenderDevice::offscreen(320, 200, err));
    if (c.loadingScreen) {
      EXPECT_EQ(wash.fx.world().service<engine::SceneLibrary>().prefetchArt("Wash"), c.handed);
    }
    ASSERT_TRUE(wash.fx.world().loadSceneNow("Wash"));
    EXPECT_EQ(wash.decoded("Car 0"), c.car0);
    EXPECT_EQ(wash.decoded("Layer"), c.layer0);
    EXPECT_EQ(wash.decoded("Car 1"), c.car1);
  }
}

TEST_F(ArtPrefetchScene, FinishedArtBecomesTheNextScenesTexturesBeforeItsLoad) {
  std::string err;
  std::shared_ptr<engine::RenderDevice> dev = engine::SdlRenderDevice::offscreen(320, 200, err);
  ASSERT_NE(dev, nullptr) << err;
  fx.tw.platform().setRenderDevice(dev);
  auto& scenes = fx.world().service<engine::SceneLibrary>();
  ASSERT_EQ(scenes.prefetchArt("Next"), 2);
  // Ten seconds is only a limit: if the threads never finish, the checks below fail instead of the
  // test hanging.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // ready() asks for finished art, where has() is already true for art that is merely handed over.
  // Both pieces must be finished before the frame, so that a single step can take them.
  while (!(engine::ArtPrefetch::ready(file("art/box.svg"), 80, 40) && engine::ArtPrefetch::ready(file("art/other.svg"), 20, 10)) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  fx.tw.step();  // the frame takes what the threads finished
  EXPECT_EQ(scenes.readyArt(), 0) << "nothing left to come";
  // needsArt is false once a texture for this file and size holds its picture, so the load finds
  // it there and has nothing to ask of the threads.
  EXPECT_FALSE(engine::Texture::needsArt(file("art/box.svg"), 80, 40)) << "a decoded texture waits for the load";
  EXPECT_FALSE(engine::Texture::needsArt(file("art/other.svg"), 20, 10));
  // Both pieces are finished by now, so the count must stay exactly the same over the load, not
  // merely within two as in the tests that do not wait.
  const long before = engine::ArtPrefetch::done();
  ASSERT_TRUE(fx.world().loadSceneNow("Next"));
  EXPECT_FALSE(textureOf("A")->pendingDecode());
  EXPECT_EQ(engine::ArtPrefetch::done(), before) << "the load rasterised nothing";
  EXPECT_EQ(textureOf("A")->getPixels32()[0], (engine::Color32{255, 0, 0, 255}));
}

}  // namespace datatest
