// Vector art is sized without rasterising it (so that a scene can wait to rasterise what it does
// not show yet): the size told must be the size the rasteriser gives, for every SVG at every size
// the game's scenes ask for.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/sdl/SdlImageDecoder.h"

namespace {

TEST(SvgMeasure, EveryArtSizeTheScenesAskForIsToldExactly) {
  engine::SdlImageDecoder dec;
  const std::string root = CARWASH_SOURCE_DIR "/assets";
  std::set<std::tuple<std::string, int, int>> refs;
  for (const auto& e : std::filesystem::directory_iterator(root + "/scenes")) {
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Every "art/....svg@WxH" in the file.
    for (size_t at = text.find("\"art/"); at != std::string::npos; at = text.find("\"art/", at + 1)) {
      const size_t end = text.find('"', at + 1);
      if (end == std::string::npos) break;
      const std::string r = text.substr(at + 1, end - at - 1);
      const size_t sep = r.find(".svg@");
      int w = 0, h = 0;
      if (sep != std::string::npos && std::sscanf(r.c_str() + sep + 5, "%dx%d", &w, &h) == 2)
        refs.insert({r.substr(0, sep + 4), w, h});
    }
  }
  ASSERT_GT(refs.size(), 20u);
  // One dimension only keeps the aspect ratio.
  refs.insert({"art/bg/workshop.svg", 500, 0});
  refs.insert({"art/bg/workshop.svg", 0, 333});
  for (const auto& [path, tw, th] : refs) {
    SCOPED_TRACE(path + "@" + std::to_string(tw) + "x" + std::to_string(th));
    int mw = 0, mh = 0, w = 0, h = 0;
    ASSERT_TRUE(dec.measure(root + "/" + path, tw, th, mw, mh));
    std::vector<std::uint8_t> px;
    std::string err;
    ASSERT_TRUE(dec.decode(root + "/" + path, tw, th, w, h, px, err)) << err;
    EXPECT_EQ(mw, w);
    EXPECT_EQ(mh, h);
  }
}

}  // namespace
