// The start's check that every reachable scene loads: it builds each scene in a world of its own
// and throws the world away, so it must leave the scenes' art undecoded (the game decodes it when
// it enters the scene); decoding it there cost the page well over a second before its first frame.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/ArtPrefetch.h"
#include "engine/render/Texture.h"

namespace datatest {
namespace {

class CountingDecoder : public engine::SdlImageDecoder {
 public:
  bool decode(const std::string& path, int targetW, int targetH, int& w, int& h, std::vector<std::uint8_t>& rgba,
              std::string& error) override {
    ++decodes;
    return SdlImageDecoder::decode(path, targetW, targetH, w, h, rgba, error);
  }
  int decodes = 0;
};

TEST(SceneChain, ChecksThatScenesLoadWithoutDecodingTheirArt) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  engine::Texture::clearLoadCache();
  engine::ArtPrefetch::forget();
  DataFixture fx;
  auto decoder = std::make_shared<CountingDecoder>();
  fx.tw.platform().setImageDecoder(decoder);
  std::string err;
  std::shared_ptr<engine::RenderDevice> dev = engine::SdlRenderDevice::offscreen(320, 200, err);
  ASSERT_NE(dev, nullptr) << err;
  fx.tw.platform().setRenderDevice(dev);  // frames are drawn: a scene's load decodes its art
  fx.root.write("art/box.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect width=\"40\" height=\"20\"/></svg>");
  fx.root.write("scenes/Start.json", R"({"objects": [
    {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "art/box.svg@80x40"}]}]})");
  fx.root.write("scenes/Broken.json", R"({"objects": [{"name": "B", "components": [{"type": "Nope"}]}]})");

  fx.tw.allowLog("unknown component type");
  EXPECT_TRUE(engine::checkSceneChain(fx.root.path(), {"Start"}, &fx.tw.platform()).empty());
  const std::vector<std::string> errors = engine::checkSceneChain(fx.root.path(), {"Broken"}, &fx.tw.platform());
  ASSERT_EQ(errors.size(), 1u) << "a broken scene is still found";
  EXPECT_NE(errors[0].find("unknown component type \"Nope\""), std::string::npos) << errors[0];
  EXPECT_EQ(decoder->decodes, 0) << "the check decodes no art";

  // Entering the scene does decode it (so the count above would have seen a check that did).
  fx.world().service<engine::SceneLibrary>().install(fx.root.path());
  ASSERT_TRUE(fx.world().loadSceneNow("Start"));
  EXPECT_EQ(decoder->decodes, 1);
  engine::Texture::clearLoadCache();
}

// The scenes are built side by side on threads: what they find is told in the chain's order (a
// scene before those it names, in the order named), however the threads finish, and a broken
// scene that nothing reaches is not told of. The files they replace by placeholders are logged
// in that order too.
TEST(SceneChain, ErrorsComeInTheChainsOrderAndOnlyForScenesItReaches) {
  DataFixture fx;
  auto door = [](const std::string& name, const std::string& to) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Door", "to": ")" + to + R"("}]})";
  };
  const std::string broken = R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  fx.root.write("scenes/Start.json", R"({"objects": [)" + door("A", "Big") + ", " + door("B", "Small") + "]}");
  // Big is the slowest to build: many objects, and what it names comes last in the chain.
  std::string many;
  for (int i = 0; i < 400; ++i) many += R"({"name": "P)" + std::to_string(i) + R"(", "components": [{"type": "Probe"}]}, )";
  fx.root.write("scenes/Big.json", R"({"objects": [)" + many + door("C", "Gone") + ", " + door("D", "Late") + ", " +
                                       R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "art/none.svg@4x4"}]}]})");
  fx.root.write("scenes/Small.json", broken);
  fx.root.write("scenes/Late.json", broken);
  fx.root.write("scenes/Orphan.json", broken);
  fx.tw.allowLog("missing asset file");
  const std::vector<std::string> errors = engine::checkSceneChain(fx.root.path(), {"Start"}, &fx.tw.platform());
  const std::string nope = ": object \"X\": unknown component type \"Nope\"";
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "scenes/Small.json" + nope,
                        "the scene \"Gone\" is missing (scenes/Gone.json; scenes/Big.json: object \"C\", component Door, "
                        "field \"to\" names it)",
                        "scenes/Late.json" + nope,
                    }));
  EXPECT_EQ(fx.tw.log().lines(engine::LogLevel::Error),
            (std::vector<std::string>{"scenes/Big.json: object \"S\", component SpriteRenderer, field \"sprite\": missing "
                                      "asset file 'art/none.svg'; a placeholder stands in"}));
}

}  // namespace
}  // namespace datatest
