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

}  // namespace
}  // namespace datatest
