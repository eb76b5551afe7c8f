// Art rasterised aside (as a page's art workers do it: they answer in later frames, and nothing can
// wait for it): the next scene's load is held across frames until its art has come (handed over
// by a loading screen, or by the load's wait when nobody did), the scene before plays on
// meanwhile, and no texture of the new scene is ever a missing picture. A picture
// the aside rasteriser could not draw is decoded by the decoder itself, told once in the log.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "engine/core/Object.h"
#include "engine/data/SafePath.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/ArtPrefetch.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace datatest {
namespace {

const char* const kBox =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect width=\"40\" height=\"20\" "
    "fill=\"#ff0000\"/></svg>";

// Counts what the decoder rasterises itself; the jobs it takes aside answer when the test says
// so (answered), those of the pictures named in `failing` with a failure.
class AsideDecoder : public engine::SdlImageDecoder {
 public:
  bool rasterisesAside() const override { return true; }
  bool decode(const std::string& path, int targetW, int targetH, int& w, int& h, std::vector<std::uint8_t>& out,
              std::string& error) override {
    ++decoded;
    return SdlImageDecoder::decode(path, targetW, targetH, w, h, out, error);
  }
  int startAside(const std::string& path, int targetW, int targetH) override {
    int w = 0, h = 0;
    if (!measure(path, targetW, targetH, w, h)) return 0;
    jobs[++tickets] = {path, w, h};
    return tickets;
  }
  Aside pollAside(int ticket, bool take, int& w, int& h, std::vector<std::uint8_t>& out, std::string& why) override {
    auto it = jobs.find(ticket);
    if (it == jobs.end()) {
      why = "no such job";
      return Aside::Failed;
    }
    if (!answered) return Aside::Pending;
    for (const std::string& part : failing)
      if (it->second.path.find(part) != std::string::npos) {
        why = "it cannot draw this one";
        return Aside::Failed;
      }
    if (!take) return Aside::Done;
    w = it->second.w, h = it->second.h;
    out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    jobs.erase(it);
    return Aside::Done;
  }
  void dropAside(int ticket) override {
    jobs.erase(ticket);
    ++dropped;
  }

  struct Job {
    std::string path;
    int w = 0, h = 0;
  };
  std::map<int, Job> jobs;
  int tickets = 0, decoded = 0, dropped = 0;
  bool answered = false;
  std::vector<std::string> failing;  // parts of the paths of the pictures it fails
};

class ArtAside : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::Texture::clearLoadCache();
    engine::ArtPrefetch::forget();
    fx.tw.platform().setImageDecoder(decoder);
    std::string err;
    device = engine::SdlRenderDevice::offscreen(320, 200, err);
    ASSERT_NE(device, nullptr) << err;
    fx.tw.platform().setRenderDevice(device);
    fx.root.write("art/box.svg", kBox);
    fx.root.write("art/other.svg", kBox);
    fx.root.write("art/third.svg", kBox);
    fx.root.write("scenes/Before.json", R"({"objects": [{"name": "Still here"}]})");
    fx.root.write("scenes/Next.json", R"({"objects": [
      {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "art/box.svg@80x40"}]},
      {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "art/other.svg@20x10"}]},
      {"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "art/third.svg@40x20"}]}]})");
    fx.world().service<engine::SceneLibrary>().install(fx.root.path());
  }
  void TearDown() override {
    engine::ArtPrefetch::forget();
    engine::Texture::clearLoadCache();
  }
  // Whether the named object's sprite has its picture, decoded with the load (not waiting for
  // its first draw, not the placeholder of a picture that could not be had).
  bool hasPicture(const char* object) {
    for (engine::Object* o : fx.world().allObjects())
      if (o->name() == object)
        if (auto* sr = o->getComponent<engine::SpriteRenderer>(); sr && sr->sprite && sr->sprite->texture)
          return !sr->sprite->texture->pendingDecode() && !sr->sprite->texture->placeholder;
    return false;
  }
  std::shared_ptr<AsideDecoder> decoder = std::make_shared<AsideDecoder>();
  std::shared_ptr<engine::RenderDevice> device;
  DataFixture fx;
};

}  // namespace

TEST_F(ArtAside, TheNextSceneEntersOnlyOnceItsArtHasComeAndTheSceneBeforePlaysOn) {
  ASSERT_TRUE(fx.world().loadSceneNow("Before"));
  auto& scenes = fx.world().service<engine::SceneLibrary>();
  ASSERT_EQ(scenes.prefetchArt("Next"), 3);
  EXPECT_EQ(engine::ArtPrefetch::waiting(), 3);
  fx.world().loadScene("Next");
  fx.tw.step(4);
  EXPECT_EQ(fx.world().activeSceneName(), "Before") << "held while its art is still to come";
  EXPECT_TRUE(scenes.holdsLoad("Next"));

  decoder->answered = true;
  fx.tw.step(2);
  EXPECT_EQ(fx.world().activeSceneName(), "Next");
  EXPECT_EQ(engine::ArtPrefetch::waiting(), 0);
  EXPECT_EQ(decoder->decoded, 0) << "nothing rasterised by the decoder itself: the pictures came aside";
  for (const char* name : {"A", "B", "C"}) EXPECT_TRUE(hasPicture(name)) << name;
}

// No loading screen before it (a direct change of scene): the art is handed over by the load's
// wait itself, and the load waits for it all the same.
TEST_F(ArtAside, ASceneNobodyHandedTheArtOfHasItHandedByItsLoadAndWaitsForIt) {
  ASSERT_TRUE(fx.world().loadSceneNow("Before"));
  fx.world().loadScene("Next");
  fx.tw.step(3);
  EXPECT_EQ(fx.world().activeSceneName(), "Before");
  EXPECT_EQ(decoder->tickets, 3) << "handed over once, at the first frame's end";
  decoder->answered = true;
  fx.tw.step(2);
  EXPECT_EQ(fx.world().activeSceneName(), "Next");
  EXPECT_EQ(decoder->decoded, 0);
  for (const char* name : {"A", "B", "C"}) EXPECT_TRUE(hasPicture(name)) << name;
}

TEST_F(ArtAside, APictureThatCannotBeDrawnAsideIsDecodedByTheDecoderAndToldOnce) {
  decoder->failing = {"box.svg", "other.svg"};
  decoder->answered = true;
  fx.tw.expectLog("Vector art is rasterised by the game itself from '");
  ASSERT_EQ(fx.world().service<engine::SceneLibrary>().prefetchArt("Next"), 3);
  fx.world().loadScene("Next");
  fx.tw.step(2);
  ASSERT_EQ(fx.world().activeSceneName(), "Next") << "a failure holds nothing";
  EXPECT_EQ(decoder->decoded, 2) << "the two it could not draw, decoded by the decoder itself";
  for (const char* name : {"A", "B", "C"}) EXPECT_TRUE(hasPicture(name)) << name;
  int told = 0;
  for (const auto& e : fx.tw.log().entries()) told += e.text.find("rasterised by the game itself") != std::string::npos;
  EXPECT_EQ(told, 1) << "the first failure is told, the next goes the same way without a word";
}

// A first scene (no scene before it, no world at the hand-over): its load waits until holdsLoad()
// lets it go; art that did not come by the load (or never will) is decoded there, not missing.
TEST_F(ArtAside, TheFirstScenesLoadWaitsForItsArtAndWhatHasNotComeIsDecodedAtTheLoad) {
  ASSERT_EQ(engine::SceneLibrary::prefetchFirstArt(fx.root.path(), "Next", decoder), 3);
  auto& scenes = fx.world().service<engine::SceneLibrary>();
  EXPECT_TRUE(scenes.holdsLoad("Next"));
  EXPECT_TRUE(scenes.holdsLoad("Next")) << "asked every frame";
  // Loaded anyway, as after the wait's limit: nothing waits, nothing is missing.
  ASSERT_TRUE(fx.world().loadSceneNow("Next"));
  EXPECT_EQ(decoder->decoded, 3);
  for (const char* name : {"A", "B", "C"}) EXPECT_TRUE(hasPicture(name)) << name;
  EXPECT_TRUE(decoder->jobs.empty()) << "the jobs are given up";
  EXPECT_FALSE(scenes.holdsLoad("Next"));
}

}  // namespace datatest
