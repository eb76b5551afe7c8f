// The page's vector art rasteriser (web/artworker.c: SDL2_image's own SVG parser and rasteriser,
// called as its sized load calls them) gives the game loader's pictures byte for byte: here both
// built natively, the art of every scene at the sizes the scenes ask for, and small drawings
// that reach its own readers of colours and numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/sdl/SdlImageDecoder.h"

extern "C" {
unsigned char* artRaster(char* text, int targetW, int targetH);
int artWidth(void);
int artHeight(void);
}

namespace {

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The worker's picture of `svg` in a box of w x h (false when it gives none).
bool workerPicture(const std::string& svg, int w, int h, int& outW, int& outH, std::vector<std::uint8_t>& px) {
  char* text = static_cast<char*>(std::malloc(svg.size() + 1));
  std::memcpy(text, svg.data(), svg.size());
  text[svg.size()] = 0;
  unsigned char* at = artRaster(text, w, h);  // takes the text
  if (!at) return false;
  outW = artWidth();
  outH = artHeight();
  px.assign(at, at + static_cast<std::size_t>(outW) * outH * 4);
  std::free(at);
  return true;
}

// How many bytes of the two pictures of `svg` differ; -1 when the sizes do.
long apart(const std::string& svg, int w, int h, std::string& why) {
  int gw = 0, gh = 0, ww = 0, wh = 0;
  std::vector<std::uint8_t> game, worker;
  const bool gameOk = engine::SdlImageDecoder::decodeBytes(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size(),
                                                           true, w, h, gw, gh, game, why);
  const bool workerOk = workerPicture(svg, w, h, ww, wh, worker);
  if (gameOk != workerOk) {
    why = gameOk ? "only the game's loader reads it" : "only the worker reads it";
    return -1;
  }
  if (!gameOk) return 0;
  if (gw != ww || gh != wh) {
    why = std::to_string(gw) + "x" + std::to_string(gh) + " against the worker's " + std::to_string(ww) + "x" +
          std::to_string(wh);
    return -1;
  }
  long n = 0;
  for (std::size_t i = 0; i < game.size(); ++i) n += game[i] != worker[i];
  return n;
}

TEST(ArtWorkerRaster, EveryScenesArtIsTheGameLoadersByteForByte) {
  const std::filesystem::path assets = std::filesystem::path(CARWASH_SOURCE_DIR) / "assets";
  // Every "path.svg@WxH" the scene files name.
  std::set<std::tuple<std::string, int, int>> refs;
  for (const auto& e : std::filesystem::directory_iterator(assets / "scenes")) {
    const std::string text = readText(e.path());
    for (std::size_t at = text.find(".svg@"); at != std::string::npos; at = text.find(".svg@", at + 1)) {
      const std::size_t open = text.rfind('"', at), close = text.find('"', at);
      int w = 0, h = 0;
      if (open == std::string::npos || close == std::string::npos ||
          std::sscanf(text.c_str() + at + 5, "%dx%d", &w, &h) != 2)
        continue;
      refs.emplace(text.substr(open + 1, at + 4 - open - 1), w, h);
    }
  }
  ASSERT_GT(refs.size(), 100u) << "the scenes name their art";
  for (const auto& [file, w, h] : refs) {
    std::string why;
    EXPECT_EQ(apart(readText(assets / file), w, h, why), 0) << file << "@" << w << "x" << h << " " << why;
  }
}

// Colours in every form the parser reads (hex, short hex, rgb() of numbers and of percentages,
// names), numbers with signs, exponents and too many digits, and the words of a drawing's
// aspect: the worker's own readers of these give what the C library's give the loader.
TEST(ArtWorkerRaster, ColoursNumbersAndAspectReadAsTheLoaderReadsThem) {
  const auto drawing = [](const std::string& attrs, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" " + attrs + ">" + body + "</svg>";
  };
  const std::vector<std::string> cases = {
      drawing("", "<rect x=\"2\" y=\"3\" width=\"20\" height=\"10\" fill=\"#3080f0\"/><circle cx=\"30\" cy=\"20\" r=\"7.5\" fill=\"#c2a\"/>"),
      drawing("", "<rect width=\"30\" height=\"20\" fill=\"rgb(20, 200,  90)\"/><rect x=\"10\" y=\"12\" width=\"30\" "
                  "height=\"18\" fill=\"rgb(50%, 12.5%,99.9%)\" fill-opacity=\"0.6\"/>"),
      drawing("", "<rect width=\"30\" height=\"20\" fill=\"rgb( 300 , -4, +7)\"/><rect y=\"5\" width=\"9\" height=\"9\" "
                  "fill=\"# 1 2 3\"/><rect x=\"20\" width=\"9\" height=\"9\" fill=\"#-1-2-3\"/>"),
      drawing("viewBox=\"0 0 80 30\" preserveAspectRatio=\"xMaxYMin meet\"",
              "<path d=\"M1e1,5 L+7.25e+1 2.5E1 l-3.5-1e-1 -12.000000000000000000001,0.5e-0z\" fill=\"teal\" "
              "stroke=\"#102030\" stroke-width=\"1.5\"/>"),
      drawing("viewBox=\"0 0 80 60\" preserveAspectRatio=\"xMidYMax slice\"",
              "<circle cx=\"40\" cy=\"30\" r=\"99999999999999999999\" fill=\"navy\"/>"
              "<circle cx=\"40\" cy=\"30\" r=\"20\" fill=\"orange\" transform=\"rotate(33 40 30) scale(0.9,1.1)\"/>"),
      drawing("viewBox=\"0 0 20 60\" preserveAspectRatio=\"none\"",
              "<linearGradient id=\"g\" x1=\"0\" x2=\"1\"><stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"1\" "
              "stop-color=\"rgb(0,0,255)\"/></linearGradient><rect width=\"20\" height=\"60\" fill=\"url(#g)\"/>"),
  };
  for (const auto& svg : cases)
    for (const auto& [w, h] : {std::pair{40, 30}, std::pair{97, 61}, std::pair{13, 50}}) {
      std::string why;
      EXPECT_EQ(apart(svg, w, h, why), 0) << w << "x" << h << " " << why << "\n" << svg;
    }
}

}  // namespace
